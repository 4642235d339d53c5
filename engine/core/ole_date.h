#pragma once

#include <cstdint>
#include <optional>

namespace mirelo {

// The one date type of the engines, as Outlook and OLE automation hand dates over:
// days since 1899-12-30 00:00, the fraction the time of day. Before that day the
// value is negative but its fraction still counts forward from the start of the day
// (-1.25 is 1899-12-29 06:00), so the raw number is not a line: arithmetic and
// comparisons go through the linear seconds below.
//
// Dates carry whole seconds. Everything that builds a date goes through
// OleDateFromSeconds, so one moment is always the same double and dates can be
// compared for equality (the store looks occurrences up by exact start).
using OleDate = double;

struct OleDateParts {
  int year = 0;
  int month = 0;   // 1-12
  int day = 0;     // 1-31
  int hour = 0;    // 0-23
  int minute = 0;  // 0-59
  int second = 0;  // 0-59
  bool operator==(const OleDateParts&) const = default;
};

// Days from the OLE epoch (1899-12-30) to the Unix epoch (1970-01-01).
inline constexpr int64_t kUnixEpochOleDays = 25569;

// The range OLE automation accepts: 0100-01-01 00:00:00 to 9999-12-31 23:59:59.
inline constexpr int kOleDateFirstYear = 100;
inline constexpr int kOleDateLastYear = 9999;

// nullopt for a field out of range (31 April, 25:00, year 10000, ...).
std::optional<OleDate> MakeOleDate(int year, int month, int day, int hour = 0, int minute = 0,
                                   int second = 0);
std::optional<OleDate> MakeOleDate(const OleDateParts& parts);

// Rounds to the nearest second; nullopt outside the OLE range or for NaN/infinity.
std::optional<OleDateParts> SplitOleDate(OleDate date);

// Day of the week, 0 = Sunday; nullopt where SplitOleDate has none.
std::optional<int> OleDateWeekday(OleDate date);

// The linear value: seconds since 1899-12-30 00:00, rounded to the nearest second.
// nullopt for NaN, infinity and values far outside any calendar (beyond ten million
// days), which could not be turned into seconds safely.
std::optional<int64_t> OleDateToSeconds(OleDate date);
OleDate OleDateFromSeconds(int64_t seconds);

// Spans are added on the linear value. A date that has no linear value, or a sum
// that leaves the representable range, gives NaN, which SplitOleDate refuses.
OleDate AddSeconds(OleDate date, int64_t seconds);
OleDate AddMinutes(OleDate date, int64_t minutes);
OleDate AddDays(OleDate date, int64_t days);

// Seconds from one date to another on the linear value; 0 when either has none.
int64_t SecondsBetween(OleDate from, OleDate to);

// The current time as a UTC date, to the second.
OleDate NowUtc();

// Days between 1970-01-01 and a date of the proleptic Gregorian calendar (negative
// before it); any month 1-12 and day 1-31 of any year, no range check.
int64_t DaysFromCivil(int64_t year, int64_t month, int64_t day);

// Days in a month of the proleptic Gregorian calendar; 0 for a month out of 1-12.
int DaysInMonth(int year, int month);

}  // namespace mirelo
