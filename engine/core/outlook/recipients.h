#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace mirelo::outlook {

class Recipient;

class Recipients {
 public:
  virtual ~Recipients() = default;
  virtual int32_t Count() const = 0;
  virtual std::shared_ptr<Recipient> Item(int32_t index) = 0;  // 1-based
  // Adds a required recipient. "Name <address>" gives both; a bare text is both the
  // address and the display name.
  virtual std::shared_ptr<Recipient> Add(const std::u16string& recipient) = 0;
  virtual void Remove(int32_t index) = 0;  // 1-based
};

}  // namespace mirelo::outlook
