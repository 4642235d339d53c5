#pragma once

#include <cstdint>

namespace mirelo {

// The calendar versions both engines read and write. The numbers are those the
// settings store.
enum class CalendarVersion : int32_t {
  kVCalendar10 = 10,
  kICalendar20 = 20,
};

}  // namespace mirelo
