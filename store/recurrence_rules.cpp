/*
 * Finds a series' days as day numbers. NextPatternDay clamps the search to the start and to
 * LastPatternDay, then hands it to the walker for the pattern's type. NthPatternDay,
 * CountPatternDays and PatternFallsOn build on NextPatternDay, though NthPatternDay computes daily
 * and weekly days directly. No walker reads endDay, occurrences or exceptions.
 */
#include "store/recurrence_rules.h"

#include <algorithm>
#include <vector>

#include "engine/core/ole_date.h"

namespace mirelo::store {
namespace {

using outlook::RecurrenceType;

// Rounds toward negative infinity for positive b: FloorDiv(-1, 12) is -1, where -1 / 12 is 0.
int64_t FloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

int32_t IntervalAtLeastOne(int32_t interval) { return interval < 1 ? 1 : interval; }

// Weekday counts Sunday as 0, so this is the Sunday on or before the day.
int64_t WeekStart(int64_t day) { return day - Weekday(day); }  // weeks begin on Sunday

bool MaskHas(int32_t mask, int64_t day) { return (mask >> Weekday(day)) & 1; }

// The `instance`-th day of the month (5: the last) whose weekday is in the mask.
std::optional<int64_t> NthInMonth(int year, int month, int32_t mask, int32_t instance) {
  // No listed weekday, or an instance outside 1-5, finds no day in any month.
  if ((mask & 0x7F) == 0 || instance < 1 || instance > 5) return std::nullopt;
  const int64_t first = DayFromDate(year, month, 1);
  const int64_t last = first + DaysInMonth(year, month) - 1;
  if (instance == 5) {
    for (int64_t day = last; day >= first; --day)
      if (MaskHas(mask, day)) return day;
    return std::nullopt;
  }
  int found = 0;
  // Every listed weekday counts, so with Saturday and Sunday listed, instance 1 is the month's
  // first weekend day.
  for (int64_t day = first; day <= last; ++day)
    if (MaskHas(mask, day) && ++found == instance) return day;
  return std::nullopt;
}

// The pattern's day in one month; a day of month beyond the month's end falls on its
// last day, as Outlook schedules "day 31" in shorter months (and 29 February in
// common years on the 28th).
std::optional<int64_t> DayInMonth(const RecurrenceRecord& p, int year, int month) {
  if (p.type == RecurrenceType::kMonthly || p.type == RecurrenceType::kYearly) {
    if (p.dayOfMonth < 1 || p.dayOfMonth > 31) return std::nullopt;
    // A dayOfMonth of 31 in April gives 30 April; kMonthNth and kYearNth take the weekday path
    // instead.
    return DayFromDate(year, month, std::min(p.dayOfMonth, DaysInMonth(year, month)));
  }
  return NthInMonth(year, month, p.dayOfWeekMask, p.instance);
}

// Daily every n days, or (interval 0 with a weekday mask) every listed weekday.
std::optional<int64_t> NextDaily(const RecurrenceRecord& p, int64_t d) {
  if (p.interval == 0 && (p.dayOfWeekMask & 0x7F) != 0) {
    for (int64_t day = d; day < d + 7; ++day)
      if (MaskHas(p.dayOfWeekMask, day)) return day;
    return std::nullopt;
  }
  const int64_t n = IntervalAtLeastOne(p.interval);
  // Rounds up to the next multiple of n days from the start; the caller never passes a d before
  // startDay. With start 100, n 3 and d 104: (4 + 2) / 3 * 3 = 6, giving day 106.
  return p.startDay + (d - p.startDay + n - 1) / n * n;
}

// Weekly: the listed weekdays of every n-th week, counted from the start's week.
std::optional<int64_t> NextWeekly(const RecurrenceRecord& p, int64_t d) {
  const int32_t mask = (p.dayOfWeekMask & 0x7F) != 0 ? p.dayOfWeekMask : 1 << Weekday(p.startDay);
  const int64_t n = IntervalAtLeastOne(p.interval);
  const int64_t firstWeek = WeekStart(p.startDay);
  for (int round = 0; round < 3; ++round) {
    const int64_t week = (WeekStart(d) - firstWeek) / 7;
    // Outside a due week, jump to the Sunday of the next due week. Start on a Wednesday with n 2
    // and a Monday and Wednesday mask: a day in week 1 jumps to week 2's Sunday, and Monday is
    // returned.
    if (week % n != 0) d = firstWeek + (week / n + 1) * n * 7;
    for (int64_t day = d; day < WeekStart(d) + 7; ++day)
      if (MaskHas(mask, day)) return day;
    // Nothing is left in this week, so the next round begins on a due week's Sunday; since the
    // mask holds a weekday, that round finds a day.
    d = firstWeek + ((WeekStart(d) - firstWeek) / 7 / n + 1) * n * 7;
  }
  return std::nullopt;
}

// Monthly kinds: every n-th month, or every n-th year in the pattern's month.
std::optional<int64_t> NextMonthly(const RecurrenceRecord& p, int64_t d) {
  const bool yearly = p.type == RecurrenceType::kYearly || p.type == RecurrenceType::kYearNth;
  if (yearly && (p.monthOfYear < 1 || p.monthOfYear > 12)) return std::nullopt;
  const int64_t step = IntervalAtLeastOne(p.interval) * (yearly ? 12 : 1);
  int y0, m0, dd;
  DateFromDay(p.startDay, y0, m0, dd);
  // Months count as year * 12 + month - 1. Yearly patterns count from monthOfYear in the start's
  // year, so with a May start and monthOfYear 3 the first day falls in the next March.
  const int64_t firstMonth = int64_t{y0} * 12 + (yearly ? p.monthOfYear - 1 : m0 - 1);
  int y, m;
  DateFromDay(d, y, m, dd);
  int64_t month = int64_t{y} * 12 + m - 1;
  int64_t k = FloorDiv(month - firstMonth, step);
  // k becomes the first period at or after d's month. With a January start, step 3 and d in
  // February, FloorDiv(1, 3) = 0 is bumped to 1, which is April.
  if (firstMonth + k * step < month || k < 0) ++k;
  if (k < 0) k = 0;
  // The month of `d` may hold its day before `d`, so at most one more period.
  const int64_t lastDay = LastPatternDay();
  for (int round = 0; round < 3; ++round, ++k) {
    const int64_t candidate = firstMonth + k * step;
    const int year = static_cast<int>(candidate / 12);
    if (year > 4500) return std::nullopt;
    const auto day = DayInMonth(p, year, static_cast<int>(candidate % 12) + 1);
    // An invalid dayOfMonth or weekday pattern fails the same way in every month.
    if (!day) return std::nullopt;
    if (*day >= d && *day >= p.startDay) return *day <= lastDay ? day : std::nullopt;
  }
  return std::nullopt;
}

// The n-th (from 1) listed weekday of every `interval`-th week, counted from the
// week of `startDay`, on or after it.
std::optional<int64_t> NthInWeeks(int64_t startDay, int32_t mask, int64_t interval, int32_t n) {
  // Both callers pass a mask with at least one weekday, so perWeek below is never zero.
  std::vector<int> weekdays;
  for (int weekday = 0; weekday < 7; ++weekday)
    if ((mask >> weekday) & 1) weekdays.push_back(weekday);
  const int64_t firstWeek = WeekStart(startDay);
  const auto inFirstWeek =
      static_cast<int32_t>(std::count_if(weekdays.begin(), weekdays.end(), [&](int weekday) {
        return firstWeek + weekday >= startDay;
      }));
  // The days in the first week are the list's last inFirstWeek entries. With a Monday, Wednesday
  // and Friday mask from a Wednesday, inFirstWeek is 2, and n 2 gives index 3 - 0 - 1 = 2, Friday.
  // n 3 gives later 0 and week 1, so Monday.
  if (n <= inFirstWeek) {
    const int64_t day =
        firstWeek + weekdays[weekdays.size() - static_cast<size_t>(inFirstWeek - n) - 1];
    return day <= LastPatternDay() ? std::optional(day) : std::nullopt;
  }
  const int64_t later = n - inFirstWeek - 1;
  const auto perWeek = static_cast<int64_t>(weekdays.size());
  const int64_t week = later / perWeek + 1;
  // Compared before multiplying, so a large n cannot overflow week * interval * 7.
  if (week > (LastPatternDay() - firstWeek) / (interval * 7) + 1) return std::nullopt;
  const int64_t day =
      firstWeek + week * interval * 7 + weekdays[static_cast<size_t>(later % perWeek)];
  if (day > LastPatternDay()) return std::nullopt;
  return day;
}

}  // namespace

int64_t LastPatternDay() { return DayFromDate(4500, 12, 31); }

// Day 0, 1899-12-30, was a Saturday: (0 + 7 + 6) % 7 = 6, with Sunday as 0. The + 7 keeps negative
// days in range.
int Weekday(int64_t day) { return static_cast<int>(((day % 7) + 7 + 6) % 7); }

int64_t DayFromDate(int year, int month, int day) {
  return DaysFromCivil(year, month, day) + kUnixEpochOleDays;
}

void DateFromDay(int64_t day, int& year, int& month, int& dayOfMonth) {
  const int64_t z = day - kUnixEpochOleDays + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  dayOfMonth = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // mp counts months from March (0) to February (11), so January and February belong to the next
  // civil year.
  year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

void ApplyTypeDefaults(RecurrenceRecord& p, int64_t firstDay) {
  int year, month, day;
  DateFromDay(firstDay, year, month, day);
  const int32_t weekdayBit = 1 << Weekday(firstDay);
  // Day 15 gives 14 / 7 + 1 = 3, the third such weekday; days 29 to 31 give 5, the last.
  const int32_t week = (day - 1) / 7 + 1;  // 5: the last such weekday of the month
  // Every field is reset first, so nothing from the previous type survives.
  p.interval = 1;
  p.dayOfWeekMask = 0;
  p.dayOfMonth = 0;
  p.instance = 0;
  p.monthOfYear = 0;
  switch (p.type) {
    case RecurrenceType::kWeekly: p.dayOfWeekMask = weekdayBit; break;
    case RecurrenceType::kMonthly: p.dayOfMonth = day; break;
    case RecurrenceType::kMonthNth:
      p.instance = week;
      p.dayOfWeekMask = weekdayBit;
      break;
    case RecurrenceType::kYearly:
      p.dayOfMonth = day;
      p.monthOfYear = month;
      break;
    case RecurrenceType::kYearNth:
      p.instance = week;
      p.dayOfWeekMask = weekdayBit;
      p.monthOfYear = month;
      break;
    default: break;
  }
}

std::optional<int64_t> NextPatternDay(const RecurrenceRecord& p, int64_t day) {
  const int64_t d = std::max(day, p.startDay);
  if (d > LastPatternDay()) return std::nullopt;
  std::optional<int64_t> next;
  switch (p.type) {
    case RecurrenceType::kDaily: next = NextDaily(p, d); break;
    case RecurrenceType::kWeekly: next = NextWeekly(p, d); break;
    case RecurrenceType::kMonthly:
    case RecurrenceType::kMonthNth:
    case RecurrenceType::kYearly:
    case RecurrenceType::kYearNth: next = NextMonthly(p, d); break;
    default: return std::nullopt;
  }
  if (next && *next > LastPatternDay()) return std::nullopt;
  return next;
}

std::optional<int64_t> NthPatternDay(const RecurrenceRecord& p, int32_t n) {
  if (n < 1 || p.startDay > LastPatternDay()) return std::nullopt;
  // A series' end is found from its count whenever it is saved; daily and weekly
  // series, with every period alike, need not walk each occurrence to it.
  if (p.type == RecurrenceType::kDaily && !(p.interval == 0 && (p.dayOfWeekMask & 0x7F) != 0)) {
    const int64_t step = IntervalAtLeastOne(p.interval);
    // Compares n with the days that fit before multiplying. Start 1000, step 2 and n 3 give day
    // 1004.
    if (n - 1 > (LastPatternDay() - p.startDay) / step) return std::nullopt;
    return p.startDay + (n - 1) * step;
  }
  if (p.type == RecurrenceType::kDaily) return NthInWeeks(p.startDay, p.dayOfWeekMask, 1, n);
  if (p.type == RecurrenceType::kWeekly) {
    const int32_t mask = (p.dayOfWeekMask & 0x7F) != 0 ? p.dayOfWeekMask : 1 << Weekday(p.startDay);
    return NthInWeeks(p.startDay, mask, IntervalAtLeastOne(p.interval), n);
  }
  // Monthly and yearly kinds walk one pattern day at a time, each search starting the day after
  // the last one found.
  int64_t day = p.startDay;
  for (int32_t i = 1; n >= 1; ++i) {
    const auto next = NextPatternDay(p, day);
    if (!next || i == n) return next;
    day = *next + 1;
  }
  return std::nullopt;
}

// Counts pattern days from the start through lastDay inclusive, one walk step each, whatever the
// series' end settings.
int32_t CountPatternDays(const RecurrenceRecord& p, int64_t lastDay) {
  int32_t count = 0;
  for (auto next = NextPatternDay(p, p.startDay); next && *next <= lastDay;
       next = NextPatternDay(p, *next + 1))
    ++count;
  return count;
}

bool PatternFallsOn(const RecurrenceRecord& p, int64_t day) {
  // endDay applies only when the series has an end; the occurrence count and exceptions are not
  // looked at.
  if (!p.noEnd && day > p.endDay) return false;
  const auto next = NextPatternDay(p, day);
  return next && *next == day;
}

}  // namespace mirelo::store
