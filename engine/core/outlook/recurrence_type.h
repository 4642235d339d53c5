#pragma once

#include <cstdint>

namespace mirelo::outlook {

// OlRecurrenceType: how a series repeats. Outlook has no type 4.
enum class RecurrenceType : int32_t {
  kDaily = 0,
  kWeekly = 1,
  kMonthly = 2,   // a day of the month
  kMonthNth = 3,  // the n-th weekday of the month
  kYearly = 5,    // a day of a month
  kYearNth = 6,   // the n-th weekday of a month
};

// Whether `value` is one of Outlook's recurrence types.
constexpr bool IsRecurrenceType(int32_t value) {
  return (value >= 0 && value <= 3) || value == 5 || value == 6;
}

}  // namespace mirelo::outlook
