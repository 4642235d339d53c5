/*
 * Checks the OLE date helpers: MakeOleDate builds a value from calendar fields, SplitOleDate takes
 * it apart, AddDays, AddMinutes and AddSeconds move it, and OleDateWeekday gives its day of the
 * week. Most cases are checked both ways, so making and splitting must agree exactly on the same
 * doubles. Values before the epoch are the hard part. Their whole part counts days back while the
 * fraction still counts time forward, so spans are checked on moments that cross the epoch and
 * fall within negative days.
 */
#include "engine/core/ole_date.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using mirelo::AddDays;
using mirelo::AddMinutes;
using mirelo::AddSeconds;
using mirelo::MakeOleDate;
using mirelo::OleDate;
using mirelo::OleDateParts;
using mirelo::OleDateWeekday;
using mirelo::SplitOleDate;

// Wraps MakeOleDate for dates the cases expect to be valid. A refused date is reported as a
// failure and becomes NaN, so the check that uses it fails too instead of reading an empty
// optional.
OleDate Date(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  const auto date = MakeOleDate(year, month, day, hour, minute, second);
  EXPECT_TRUE(date.has_value()) << year << "-" << month << "-" << day;
  return date.value_or(std::nan(""));
}

// Each case is checked in both directions: the fields must make exactly this double, and the
// double must split back to the same fields. For example, 2024-02-29 12:00 is 45292 for
// 2024-01-01, plus 31 days of January and 28 of February, plus half a day, giving 45351.5.
TEST(OleDate, KnownValuesAndTheirParts) {
  struct Case {
    OleDateParts parts;
    double value;
  };
  const Case cases[] = {
      {{1899, 12, 30, 0, 0, 0}, 0.0},
      {{1899, 12, 30, 6, 0, 0}, 0.25},
      {{1899, 12, 31, 0, 0, 0}, 1.0},
      {{1900, 1, 1, 0, 0, 0}, 2.0},
      // Before the epoch the day counts back while the time of day counts forward.
      {{1899, 12, 29, 6, 0, 0}, -1.25},
      {{1899, 12, 29, 18, 0, 0}, -1.75},
      {{1899, 12, 28, 12, 0, 0}, -2.5},
      {{1800, 1, 1, 0, 0, 0}, -36522.0},
      {{2024, 1, 1, 0, 0, 0}, 45292.0},
      {{2024, 2, 29, 12, 0, 0}, 45351.5},
      {{100, 1, 1, 0, 0, 0}, -657434.0},
      {{9999, 12, 31, 0, 0, 0}, 2958465.0},
  };
  for (const auto& c : cases) {
    const auto made = MakeOleDate(c.parts);
    // ASSERT stops at the first refused case, since the next line dereferences the optional.
    ASSERT_TRUE(made.has_value()) << c.value;
    EXPECT_DOUBLE_EQ(*made, c.value);
    EXPECT_EQ(SplitOleDate(c.value), c.parts) << c.value;
  }
  // Between -1 and 0 the value means the epoch day itself, as OLE reads it.
  EXPECT_EQ(SplitOleDate(-0.25), (OleDateParts{1899, 12, 30, 6, 0, 0}));
}

// Covers each field's bounds. February 29 is accepted only in Gregorian leap years, so 1900 is
// refused while 2000 and 2024 pass. Months run 1 to 12, days stay within the month, the hour is
// below 24, minute and second are below 60, and years run 100 to 9999.
TEST(OleDate, FieldsOutOfRangeAreRefused) {
  const OleDateParts bad[] = {
      {2023, 2, 29, 0, 0, 0}, {1900, 2, 29, 0, 0, 0}, {2024, 4, 31, 0, 0, 0},
      {2024, 13, 1, 0, 0, 0}, {2024, 0, 1, 0, 0, 0},  {2024, 1, 0, 0, 0, 0},
      {2024, 1, 1, 24, 0, 0}, {2024, 1, 1, 0, 60, 0}, {2024, 1, 1, 0, 0, 60},
      {99, 12, 31, 0, 0, 0},  {10000, 1, 1, 0, 0, 0}, {2024, 1, 1, -1, 0, 0},
  };
  for (const auto& parts : bad)
    EXPECT_FALSE(MakeOleDate(parts).has_value())
        << parts.year << "-" << parts.month << "-" << parts.day << " " << parts.hour;
  EXPECT_TRUE(MakeOleDate(2000, 2, 29).has_value());
  EXPECT_TRUE(MakeOleDate(2024, 2, 29).has_value());
}

// Besides NaN, infinity and huge magnitudes, the first whole day on either side of the range is
// refused. 2958466.0 is one day after 9999-12-31 (2958465.0), and -657435.0 is one day before
// 100-01-01 (-657434.0).
TEST(OleDate, SplitRefusesWhatIsNoDate) {
  for (double value :
       {std::nan(""), std::numeric_limits<double>::infinity(), -1e300, 1e12, 2958466.0, -657435.0})
    EXPECT_FALSE(SplitOleDate(value).has_value()) << value;
}

// 45658.0 is 2025-01-01, that is 45292 plus the 366 days of 2024. The near-midnight case below
// shows the split does not simply truncate the fraction.
TEST(OleDate, LastSecondOfADayAndRounding) {
  const OleDate last = Date(2024, 12, 31, 23, 59, 59);
  EXPECT_EQ(SplitOleDate(last), (OleDateParts{2024, 12, 31, 23, 59, 59}));
  EXPECT_EQ(AddSeconds(last, 1), Date(2025, 1, 1));
  // A value stored a hair below midnight is midnight, not 23:59:59 of the day before.
  EXPECT_EQ(SplitOleDate(45658.0 - 1e-9), (OleDateParts{2025, 1, 1, 0, 0, 0}));
  // The last second of the calendar, and nothing after it.
  const OleDate end = Date(9999, 12, 31, 23, 59, 59);
  EXPECT_EQ(SplitOleDate(end), (OleDateParts{9999, 12, 31, 23, 59, 59}));
  // One second past 9999-12-31 23:59:59 is still a finite double, but it lies beyond the last day,
  // so the split refuses it.
  EXPECT_FALSE(SplitOleDate(AddSeconds(end, 1)).has_value());
  // Before 1900 too: after the last second of 1899-12-28 comes -1.0, 1899-12-29.
  EXPECT_EQ(SplitOleDate(Date(1899, 12, 28, 23, 59, 59)), (OleDateParts{1899, 12, 28, 23, 59, 59}));
  // 1899-12-28 23:59:59 is stored near -2.99999. Adding one second must land on -1.0 exactly, and
  // EXPECT_EQ leaves no room for a rounding residue.
  EXPECT_EQ(AddSeconds(Date(1899, 12, 28, 23, 59, 59), 1), -1.0);
}

TEST(OleDate, SpansGoThroughTheLinearValue) {
  struct Case {
    OleDate start;
    int64_t minutes;
    OleDate expected;
  };
  // The 36-hour case shows the linear count: 1899-12-28 12:00 is stored as -2.5 but means -1.5
  // days from the epoch. Adding 1.5 days gives 0.0, the epoch midnight.
  const Case cases[] = {
      // Plain addition of the raw values would give 1899-12-30 18:00 (-0.75).
      {Date(1899, 12, 29), 6 * 60, Date(1899, 12, 29, 6)},
      {Date(1899, 12, 29, 18), 12 * 60, Date(1899, 12, 30, 6)},
      {Date(1899, 12, 30, 6), -12 * 60, Date(1899, 12, 29, 18)},
      {Date(1899, 12, 28, 12), 36 * 60, Date(1899, 12, 30)},
      {Date(1850, 6, 15, 23, 30), 45, Date(1850, 6, 16, 0, 15)},
      {Date(2024, 2, 28, 23, 0), 60, Date(2024, 2, 29)},
      {Date(2024, 2, 29, 23, 0), 60, Date(2024, 3, 1)},
      {Date(2023, 2, 28, 23, 0), 60, Date(2023, 3, 1)},
  };
  // Each case also runs backwards with the negated span, so AddMinutes must map exactly back onto
  // the start double.
  for (const auto& c : cases) {
    // Equal moments are equal doubles, whichever way they were reached.
    EXPECT_EQ(AddMinutes(c.start, c.minutes), c.expected) << c.start << " + " << c.minutes;
    EXPECT_EQ(AddMinutes(c.expected, -c.minutes), c.start) << c.expected << " - " << c.minutes;
  }
  // AddDays keeps the 06:00 time of day across the epoch. 365 days from 2024-02-29 land on
  // 2025-02-28, so the step counts days, not calendar years.
  EXPECT_EQ(AddDays(Date(1899, 12, 29, 6), 2), Date(1899, 12, 31, 6));
  EXPECT_EQ(AddDays(Date(2024, 2, 29), 365), Date(2025, 2, 28));
  // NaN stays NaN. A span of the largest int64 in seconds overflows and gives NaN rather than a
  // wrapped value.
  EXPECT_TRUE(std::isnan(AddMinutes(std::nan(""), 5)));
  EXPECT_TRUE(std::isnan(AddSeconds(0.0, std::numeric_limits<int64_t>::max())));
}

// Weekdays run from 0 for Sunday, as 2024-03-03 shows, to 6 for Saturday, the epoch day. Both
// -1.25 and -1.75 are Friday 1899-12-29, so the weekday comes from the calendar day the value
// means.
TEST(OleDate, Weekday) {
  EXPECT_EQ(OleDateWeekday(Date(1899, 12, 30)), 6);  // a Saturday
  EXPECT_EQ(OleDateWeekday(-1.25), 5);               // Friday morning, 1899-12-29
  EXPECT_EQ(OleDateWeekday(-1.75), 5);
  EXPECT_EQ(OleDateWeekday(Date(2024, 2, 29, 23, 59, 59)), 4);
  EXPECT_EQ(OleDateWeekday(Date(2024, 3, 3)), 0);
  EXPECT_EQ(OleDateWeekday(Date(9999, 12, 31)), 5);
  EXPECT_EQ(OleDateWeekday(Date(100, 1, 1)), 5);
  EXPECT_FALSE(OleDateWeekday(std::nan("")).has_value());
}

}  // namespace
