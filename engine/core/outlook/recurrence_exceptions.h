#pragma once

#include <cstdint>
#include <memory>

namespace mirelo::outlook {

class RecurrenceException;

// The deleted and moved occurrences of a series, ordered by original date.
class RecurrenceExceptions {
 public:
  virtual ~RecurrenceExceptions() = default;
  virtual int32_t Count() const = 0;
  virtual std::shared_ptr<RecurrenceException> Item(int32_t index) = 0;  // 1-based
};

}  // namespace mirelo::outlook
