/*
 * Converts between OLE dates and calendar parts or whole seconds; an OLE date is a double counting
 * days from 1899-12-30, with the time of day as a fraction. Every operation goes through an int64
 * count of seconds from OLE day 0. OleDateToSeconds and OleDateFromSeconds translate the double's
 * sign convention, and DaysFromCivil and CivilFromDays map calendar dates to days counted from
 * 1970-01-01. FloorDiv splits seconds into whole days and a time of day, for negative values too.
 * Values beyond kLargestMagnitudeDays, or outside the first and last OLE years where calendar
 * parts are involved, give NaN or nullopt.
 */
#include "engine/core/ole_date.h"

#include <chrono>
#include <cmath>
#include <limits>

namespace mirelo {
namespace {

constexpr int64_t kSecondsPerDay = 86400;
// Beyond this many days from 1899 a value is no calendar date; the limit keeps every
// conversion to seconds far from integer overflow.
constexpr double kLargestMagnitudeDays = 1e7;
constexpr int64_t kLargestMagnitudeSeconds =
    static_cast<int64_t>(kLargestMagnitudeDays) * kSecondsPerDay;

// The inverse of DaysFromCivil.
void CivilFromDays(int64_t days, int& year, int& month, int& day) {
  // The shift counts from 0000-03-01, so each 400-year era of 146097 days ends with a leap day.
  // Trace for day 0 (1970-01-01): days 719468, era 4, dayOfEra 135080, yearOfEra 369, dayOfYear
  // 306, shiftedMonth 10. That gives day 1, month 1 and year 369 + 1600 + 1 = 1970.
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t dayOfEra = days - era * 146097;
  const int64_t yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
  day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
  month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
  year = static_cast<int>(yearOfEra + era * 400 + (month <= 2));
}

// 1899-12-30, day 0 of the OLE calendar, counted from 1970-01-01.
constexpr int64_t kOleEpochFromUnixDays = -kUnixEpochOleDays;

// Rounds toward negative infinity where / truncates. FloorDiv(-1, 86400) is -1, not 0, so one
// second before day 0 falls on day -1 at 23:59:59.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int64_t FirstSecond() {
  return (DaysFromCivil(kOleDateFirstYear, 1, 1) - kOleEpochFromUnixDays) * kSecondsPerDay;
}
int64_t LastSecond() {
  // The last second of December 31 of the last year, counted from OLE day 0.
  return (DaysFromCivil(kOleDateLastYear, 12, 31) - kOleEpochFromUnixDays + 1) * kSecondsPerDay - 1;
}

}  // namespace

int64_t DaysFromCivil(int64_t year, int64_t month, int64_t day) {
  // The era-based algorithm, exact for every year.
  year -= month <= 2;
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const int64_t yearOfEra = year - era * 400;
  // Months are counted from March, so January and February belong to the previous year. For
  // 1970-01-01: year 1969, era 4, yearOfEra 369, dayOfYear 306, dayOfEra 135080, and 584388 +
  // 135080 - 719468 = 0.
  const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // An invalid month gives 0, so MakeOleDate rejects every day of it.
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

std::optional<OleDate> MakeOleDate(int year, int month, int day, int hour, int minute, int second) {
  if (year < kOleDateFirstYear || year > kOleDateLastYear) return std::nullopt;
  if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return std::nullopt;
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
    return std::nullopt;
  const int64_t days = DaysFromCivil(year, month, day) - kOleEpochFromUnixDays;
  return OleDateFromSeconds(days * kSecondsPerDay + hour * 3600 + minute * 60 + second);
}

std::optional<OleDate> MakeOleDate(const OleDateParts& parts) {
  return MakeOleDate(parts.year, parts.month, parts.day, parts.hour, parts.minute, parts.second);
}

std::optional<int64_t> OleDateToSeconds(OleDate date) {
  if (!std::isfinite(date) || std::fabs(date) > kLargestMagnitudeDays) return std::nullopt;
  // The whole days keep their sign; the fraction always runs forward from that day.
  const double wholeDays = std::trunc(date);
  const double fraction = std::fabs(date - wholeDays);
  const double linearSeconds = (wholeDays + fraction) * static_cast<double>(kSecondsPerDay);
  // llround rounds to the nearest second, absorbing the binary error of the fraction.
  return static_cast<int64_t>(std::llround(linearSeconds));
}

OleDate OleDateFromSeconds(int64_t seconds) {
  if (seconds > kLargestMagnitudeSeconds || seconds < -kLargestMagnitudeSeconds)
    return std::numeric_limits<double>::quiet_NaN();
  // For seconds 129600: days 1, fraction 0.5, result 1.5.
  const int64_t days = FloorDiv(seconds, kSecondsPerDay);
  const double fraction =
      static_cast<double>(seconds - days * kSecondsPerDay) / static_cast<double>(kSecondsPerDay);
  // A day before the epoch is stored as its negative number with the time of day
  // taken away rather than added: -1 and 06:00 make -1.25.
  return days >= 0 ? static_cast<double>(days) + fraction : static_cast<double>(days) - fraction;
}

std::optional<OleDateParts> SplitOleDate(OleDate date) {
  const auto seconds = OleDateToSeconds(date);
  // Dates outside the first and last OLE years are refused here, even when the value is finite and
  // small enough to convert.
  if (!seconds || *seconds < FirstSecond() || *seconds > LastSecond()) return std::nullopt;
  const int64_t days = FloorDiv(*seconds, kSecondsPerDay);
  const int64_t secondOfDay = *seconds - days * kSecondsPerDay;
  OleDateParts parts;
  CivilFromDays(days + kOleEpochFromUnixDays, parts.year, parts.month, parts.day);
  parts.hour = static_cast<int>(secondOfDay / 3600);
  parts.minute = static_cast<int>(secondOfDay / 60 % 60);
  parts.second = static_cast<int>(secondOfDay % 60);
  return parts;
}

std::optional<int> OleDateWeekday(OleDate date) {
  const auto seconds = OleDateToSeconds(date);
  if (!seconds || *seconds < FirstSecond() || *seconds > LastSecond()) return std::nullopt;
  // Day 0, 1899-12-30, was a Saturday.
  const int64_t days = FloorDiv(*seconds, kSecondsPerDay);
  // Day 0 maps to 6, so 0 is Sunday and 6 is Saturday. Adding 7 keeps negative days in 0-6: day -1
  // gives 5, a Friday.
  return static_cast<int>(((days + 6) % 7 + 7) % 7);
}

OleDate AddSeconds(OleDate date, int64_t seconds) {
  const auto start = OleDateToSeconds(date);
  // Twice the limit keeps the int64 sum far from overflow; OleDateFromSeconds then returns NaN for
  // any sum beyond the limit.
  if (!start || seconds > 2 * kLargestMagnitudeSeconds || seconds < -2 * kLargestMagnitudeSeconds)
    return std::numeric_limits<double>::quiet_NaN();
  return OleDateFromSeconds(*start + seconds);
}

OleDate AddMinutes(OleDate date, int64_t minutes) {
  // Bounding the count first keeps minutes * 60 from overflowing before AddSeconds checks it.
  if (minutes > kLargestMagnitudeSeconds || minutes < -kLargestMagnitudeSeconds)
    return std::numeric_limits<double>::quiet_NaN();
  return AddSeconds(date, minutes * 60);
}

OleDate AddDays(OleDate date, int64_t days) {
  // Likewise keeps days * 86400 within int64: the limit times 86400 is about 7.5e16.
  if (days > kLargestMagnitudeSeconds || days < -kLargestMagnitudeSeconds)
    return std::numeric_limits<double>::quiet_NaN();
  return AddSeconds(date, days * kSecondsPerDay);
}

int64_t SecondsBetween(OleDate from, OleDate to) {
  const auto a = OleDateToSeconds(from);
  const auto b = OleDateToSeconds(to);
  // An invalid input on either side gives 0, the same as two equal dates.
  return a && b ? *b - *a : 0;
}

OleDate NowUtc() {
  const auto since = std::chrono::duration_cast<std::chrono::seconds>(
      std::chrono::system_clock::now().time_since_epoch());
  // The clock's seconds since 1970 are shifted by the epoch's OLE day count; duration_cast drops
  // the fraction of a second.
  return OleDateFromSeconds(kUnixEpochOleDays * kSecondsPerDay + since.count());
}

}  // namespace mirelo
