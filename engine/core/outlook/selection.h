#pragma once

#include <cstdint>
#include <memory>

namespace mirelo::outlook {

class Item;

// The items selected in an explorer window.
class Selection {
 public:
  virtual ~Selection() = default;
  virtual int32_t Count() const = 0;
  virtual std::shared_ptr<outlook::Item> Item(int32_t index) = 0;  // 1-based
};

}  // namespace mirelo::outlook
