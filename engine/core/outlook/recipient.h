/*
 * Declares one recipient: its role as a settable number, and its address and display name.
 */
#pragma once

#include <cstdint>
#include <string>

namespace mirelo::outlook {

class Recipient {
 public:
  virtual ~Recipient() = default;
  virtual int32_t Type() const = 0;  // 1 required, 2 optional, 3 resource
  virtual void SetType(int32_t type) = 0;
  virtual std::u16string Address() const = 0;
  virtual std::u16string Name() const = 0;
};

}  // namespace mirelo::outlook
