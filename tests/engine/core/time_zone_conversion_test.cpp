/*
 * Checks TransitionDate, which finds when a yearly daylight-time change falls, and LocalToUtc and
 * UtcToLocal, which apply a TimeZoneRule to an OLE date. Rules come from the test helpers Rule and
 * Transition. Each takes a bias in minutes, a daylight bias, the transition back to standard time
 * and the transition into daylight time. Results are compared as text to the whole second, so a
 * failure prints readable dates.
 */
#include "engine/core/time_zone_conversion.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/zone_rules.h"

namespace {

using mirelo::LocalToUtc;
using mirelo::MakeOleDate;
using mirelo::OleDate;
using mirelo::SplitOleDate;
using mirelo::SystemTime;
using mirelo::TimeZoneRule;
using mirelo::TransitionDate;
using mirelo::UtcToLocal;
using mirelo::test::Rule;
using mirelo::test::Transition;

// A refused date fails the check and becomes NaN, which Text then prints as "(no date)".
OleDate Date(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  const auto date = MakeOleDate(year, month, day, hour, minute, second);
  EXPECT_TRUE(date.has_value());
  return date.value_or(std::nan(""));
}

// Goes through SplitOleDate, so values that split to the same second compare equal, and NaN or
// out-of-range values print as "(no date)".
std::string Text(OleDate date) {
  const auto parts = SplitOleDate(date);
  if (!parts) return "(no date)";
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", parts->year, parts->month,
                parts->day, parts->hour, parts->minute, parts->second);
  return text;
}

// Daylight time from the last Sunday of March 02:00 to the last Sunday of October 03:00.
const TimeZoneRule kBerlin = Rule(-60, -60, Transition(10, 0, 5, 3), Transition(3, 0, 5, 2));
// Southern hemisphere: daylight time from the first Sunday of October 02:00 to the
// first Sunday of April 03:00.
const TimeZoneRule kSydney = Rule(-600, -60, Transition(4, 0, 1, 3), Transition(10, 0, 1, 2));

// Transition takes the month, the weekday (0 is Sunday), the week of the month and the hour. Week
// 5 means the last such weekday: in February 2024 that is the fifth Thursday, the 29th, but only
// the fourth Sunday, the 25th.
TEST(TransitionDate, FindsTheWeekdayOfTheWeek) {
  struct Case {
    int year;
    SystemTime transition;
    OleDate expected;
  };
  const Case cases[] = {
      {2024, Transition(3, 0, 2, 2), Date(2024, 3, 10, 2)},    // second Sunday
      {2024, Transition(11, 0, 1, 2), Date(2024, 11, 3, 2)},   // first Sunday
      {2024, Transition(9, 0, 1, 2), Date(2024, 9, 1, 2)},     // the month starts on it
      {2024, Transition(10, 0, 5, 3), Date(2024, 10, 27, 3)},  // last Sunday
      {2024, Transition(2, 4, 5, 0), Date(2024, 2, 29)},       // a fifth Thursday exists
      {2024, Transition(2, 0, 5, 0), Date(2024, 2, 25)},       // only four Sundays
      {2023, Transition(2, 3, 4, 23), Date(2023, 2, 22, 23)},
      {1850, Transition(3, 6, 5, 12), Date(1850, 3, 30, 12)},  // before 1900
  };
  for (const auto& c : cases)
    EXPECT_EQ(Text(TransitionDate(c.year, c.transition).value_or(std::nan(""))), Text(c.expected))
        << c.year << "/" << c.transition.month;
  // Minutes and seconds of the transition are carried into the date, not just the hour.
  SystemTime withSeconds = Transition(4, 0, 1, 3);
  withSeconds.minute = 59;
  withSeconds.second = 59;
  EXPECT_EQ(TransitionDate(2024, withSeconds), Date(2024, 4, 7, 3, 59, 59));
}

// A month outside 1 to 12, a weekday above 6, a week of 0 or 6, or an hour of 24 each give no
// date, as does a year past the OLE range.
TEST(TransitionDate, DamagedTransitionsGiveNoDate) {
  const SystemTime damaged[] = {Transition(0, 0, 1, 2), Transition(13, 0, 1, 2),
                                Transition(3, 7, 1, 2), Transition(3, 0, 0, 2),
                                Transition(3, 0, 6, 2), Transition(3, 0, 1, 24)};
  for (const auto& transition : damaged)
    EXPECT_FALSE(TransitionDate(2024, transition).has_value()) << transition.month;
  EXPECT_FALSE(TransitionDate(10000, Transition(3, 0, 1, 2)).has_value());
}

struct ConversionCase {
  const char* what;
  OleDate from;
  OleDate to;
};

void ExpectLocalToUtc(const TimeZoneRule& rule, const std::vector<ConversionCase>& cases) {
  for (const auto& c : cases) EXPECT_EQ(Text(LocalToUtc(rule, c.from)), Text(c.to)) << c.what;
}

void ExpectUtcToLocal(const TimeZoneRule& rule, const std::vector<ConversionCase>& cases) {
  for (const auto& c : cases) EXPECT_EQ(Text(UtcToLocal(rule, c.from)), Text(c.to)) << c.what;
}

// UTC is local time plus the bias, plus the daylight bias while daylight time holds. Local noon is
// 11:00 UTC in January (-60) and 10:00 in July (-120). Local times in the skipped hour, which do
// not exist, and in the repeated hour, which occur twice, are both read as daylight time.
TEST(TimeZoneConversion, NorthernTransitionsFromLocal) {
  ExpectLocalToUtc(
      kBerlin,
      {
          {"winter", Date(2024, 1, 15, 12), Date(2024, 1, 15, 11)},
          {"summer", Date(2024, 7, 15, 12), Date(2024, 7, 15, 10)},
          {"last standard second", Date(2024, 3, 31, 1, 59, 59), Date(2024, 3, 31, 0, 59, 59)},
          {"missing hour counts as daylight", Date(2024, 3, 31, 2, 30), Date(2024, 3, 31, 0, 30)},
          {"after the missing hour", Date(2024, 3, 31, 3, 0), Date(2024, 3, 31, 1, 0)},
          {"before the repeated hour", Date(2024, 10, 27, 1, 59), Date(2024, 10, 26, 23, 59)},
          {"repeated hour means the first", Date(2024, 10, 27, 2, 30), Date(2024, 10, 27, 0, 30)},
          {"end of daylight time", Date(2024, 10, 27, 3, 0), Date(2024, 10, 27, 2, 0)},
      });
}

// From UTC every instant has one local time. Both changes happen at 01:00 UTC: in March local time
// jumps from 01:59:59 to 03:00, and in October it steps back from 02:59:59 to 02:00.
TEST(TimeZoneConversion, NorthernTransitionsFromUtc) {
  ExpectUtcToLocal(
      kBerlin,
      {
          {"winter", Date(2024, 1, 15, 11), Date(2024, 1, 15, 12)},
          {"summer", Date(2024, 7, 15, 10), Date(2024, 7, 15, 12)},
          {"last standard second", Date(2024, 3, 31, 0, 59, 59), Date(2024, 3, 31, 1, 59, 59)},
          {"daylight starts, 02:00 skipped", Date(2024, 3, 31, 1, 0), Date(2024, 3, 31, 3, 0)},
          {"first 02:30", Date(2024, 10, 27, 0, 30), Date(2024, 10, 27, 2, 30)},
          {"last daylight second", Date(2024, 10, 27, 0, 59, 59), Date(2024, 10, 27, 2, 59, 59)},
          {"02:00 again", Date(2024, 10, 27, 1, 0), Date(2024, 10, 27, 2, 0)},
          {"second 02:30", Date(2024, 10, 27, 1, 30), Date(2024, 10, 27, 2, 30)},
      });
}

// The daylight transition falls in October and the standard one in April, so daylight time spans
// the turn of the year. January and December use -600 plus -60, eleven hours; July uses the
// ten-hour bias alone.
TEST(TimeZoneConversion, SouthernHemisphere) {
  ExpectLocalToUtc(
      kSydney,
      {
          {"January is summer", Date(2024, 1, 15, 12), Date(2024, 1, 15, 1)},
          {"December is summer", Date(2024, 12, 20, 12), Date(2024, 12, 20, 1)},
          {"July is winter", Date(2024, 7, 15, 12), Date(2024, 7, 15, 2)},
          {"repeated hour means the first", Date(2024, 4, 7, 2, 30), Date(2024, 4, 6, 15, 30)},
          {"end of daylight time", Date(2024, 4, 7, 3, 0), Date(2024, 4, 6, 17, 0)},
          {"missing hour counts as daylight", Date(2024, 10, 6, 2, 30), Date(2024, 10, 5, 15, 30)},
          {"after the missing hour", Date(2024, 10, 6, 3, 0), Date(2024, 10, 5, 16, 0)},
      });
  ExpectUtcToLocal(
      kSydney,
      {
          {"January is summer", Date(2024, 1, 15, 1), Date(2024, 1, 15, 12)},
          {"July is winter", Date(2024, 7, 15, 2), Date(2024, 7, 15, 12)},
          {"last daylight second", Date(2024, 4, 6, 15, 59, 59), Date(2024, 4, 7, 2, 59, 59)},
          {"02:00 again", Date(2024, 4, 6, 16, 0), Date(2024, 4, 7, 2, 0)},
          {"last standard second", Date(2024, 10, 5, 15, 59, 59), Date(2024, 10, 6, 1, 59, 59)},
          {"daylight starts, 02:00 skipped", Date(2024, 10, 5, 16, 0), Date(2024, 10, 6, 3, 0)},
      });
}

TEST(TimeZoneConversion, RulesWithoutTwoTransitions) {
  // No daylight time at all.
  const TimeZoneRule newYork = Rule(300, -60, SystemTime{}, SystemTime{});
  // 20:00 local plus 300 minutes is 01:00 UTC on the next day.
  ExpectLocalToUtc(newYork, {{"no daylight", Date(2024, 7, 1, 20), Date(2024, 7, 2, 1)}});
  // Daylight time without an end: always in force.
  const TimeZoneRule always = Rule(0, -60, SystemTime{}, Transition(3, 0, 5, 2));
  ExpectLocalToUtc(always, {{"January", Date(2024, 1, 15, 12), Date(2024, 1, 15, 11)},
                            {"July", Date(2024, 7, 15, 12), Date(2024, 7, 15, 11)}});
  ExpectUtcToLocal(always, {{"January", Date(2024, 1, 15, 11), Date(2024, 1, 15, 12)}});
  // Damaged transitions: the standard offset, never a crash.
  const TimeZoneRule damaged = Rule(-60, -60, Transition(10, 9, 5, 3), Transition(14, 0, 5, 2));
  // TransitionDate refuses weekday 9 and month 14, so the -60 bias alone applies even in July.
  ExpectLocalToUtc(damaged, {{"damaged", Date(2024, 7, 15, 12), Date(2024, 7, 15, 11)}});
  ExpectUtcToLocal(damaged, {{"damaged", Date(2024, 7, 15, 11), Date(2024, 7, 15, 12)}});
}

// 1899-12-30 05:00 is 5/24 just above zero. Nine hours earlier, 1899-12-29 20:00, is stored as
// about -1.833, which only a conversion on the linear count reaches.
TEST(TimeZoneConversion, DatesBefore1900KeepTheirTimeOfDay) {
  const TimeZoneRule tokyo = Rule(-540, 0, SystemTime{}, SystemTime{});
  ExpectLocalToUtc(tokyo,
                   {
                       {"across the epoch", Date(1899, 12, 30, 5), Date(1899, 12, 29, 20)},
                       {"within a negative day", Date(1899, 12, 29, 20), Date(1899, 12, 29, 11)},
                       {"long before", Date(1850, 1, 1, 3), Date(1849, 12, 31, 18)},
                   });
  // The Berlin rule names no year, so its daylight time holds in July 1850 too: 22:15 UTC plus two
  // hours crosses midnight to 00:15 on July 2.
  ExpectUtcToLocal(kBerlin,
                   {{"summer of 1850", Date(1850, 7, 1, 22, 15), Date(1850, 7, 2, 0, 15)}});
}

}  // namespace
