#pragma once

#include <cstdint>
#include <optional>

#include "store/recurrence_record.h"

namespace mirelo::store {

// The calendar arithmetic of a pattern, on day numbers (days since 1899-12-30, a
// Saturday). Every search is bounded: nothing recurs after 31 December 4500, the
// last day Outlook's patterns reach.
inline constexpr int64_t kSecondsPerDay = 86400;
int64_t LastPatternDay();
int Weekday(int64_t day);  // 0 Sunday
int64_t DayFromDate(int year, int month, int day);
void DateFromDay(int64_t day, int& year, int& month, int& dayOfMonth);
inline int64_t DayOfSeconds(int64_t seconds) {
  return seconds >= 0 ? seconds / kSecondsPerDay
                      : -((-seconds + kSecondsPerDay - 1) / kSecondsPerDay);
}

// Setting the recurrence type fills the other fields from the series' first day,
// as Outlook does: weekly on its weekday, monthly on its day, month-nth on its week
// of the month and weekday (the fifth week is "last"), yearly on its day and month.
void ApplyTypeDefaults(RecurrenceRecord& pattern, int64_t firstDay);

// The first day on or after `day` (and on or after the pattern's start) on which
// the pattern falls, ignoring the pattern's end; nullopt when there is none before
// LastPatternDay(). Constant work per call, whatever the distance from the start.
std::optional<int64_t> NextPatternDay(const RecurrenceRecord& pattern, int64_t day);

// The day of the n-th occurrence (n >= 1), and the number of occurrences up to and
// including `lastDay`. Both walk the occurrences once, bounded by LastPatternDay().
std::optional<int64_t> NthPatternDay(const RecurrenceRecord& pattern, int32_t n);
int32_t CountPatternDays(const RecurrenceRecord& pattern, int64_t lastDay);

// Whether the pattern falls on `day` and not after its end.
bool PatternFallsOn(const RecurrenceRecord& pattern, int64_t day);

}  // namespace mirelo::store
