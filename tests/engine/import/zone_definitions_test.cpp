/*
 * Checks how calendar text is turned into time zone rules and how dates are placed in those zones.
 * The iCalendar cases wrap STANDARD and DAYLIGHT blocks in a VTIMEZONE named Z, parse them through
 * ParsedFile and compare the rule stored under Z with an expected TimeZoneRule. Each case can also
 * require a message at error or warning level. The vCalendar 1.0 case builds one rule from TZ and
 * DAYLIGHT lines, stores it under kVCal10ZoneKey and points the event's start at it. The last test
 * converts written times into a frame through ToDate and reads back the hour.
 */
#include <gtest/gtest.h>

#include "engine/import/date_conversion.h"
#include "engine/import/zone_definitions.h"
#include "tests/engine/import/import_harness.h"

namespace {

using mirelo::DateFrame;
using mirelo::kLevelError;
using mirelo::kLevelWarning;
using mirelo::kVCal10ZoneKey;
using mirelo::SystemTime;
using mirelo::TimeZoneRule;
using mirelo::test::ParsedFile;

// Builds a transition in the day-of-week-in-month form: day holds the week number, not a date, so
// Transition(11, 0, 1, 2) is the first Sunday of November at 02:00 and week 5 stands for the last
// such weekday.
SystemTime Transition(uint16_t month, uint16_t weekday, uint16_t week, uint16_t hour) {
  SystemTime transition;
  transition.month = month;
  transition.dayOfWeek = weekday;
  transition.day = week;
  transition.hour = hour;
  return transition;
}

// Every case uses the same TZID, Z, so the loop always looks for the rule under that one key.
std::string Zone(const std::string& components) {
  return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VTIMEZONE\r\nTZID:Z\r\n" + components +
         "END:VTIMEZONE\r\nEND:VCALENDAR\r\n";
}

// The optional tail holds extra properties such as RRULE or RDATE, each ending in CRLF, placed
// before the END line.
std::string Component(const std::string& kind, const std::string& start, const std::string& from,
                      const std::string& to, const std::string& more = "") {
  return "BEGIN:" + kind + "\r\nDTSTART:" + start + "\r\nTZOFFSETFROM:" + from +
         "\r\nTZOFFSETTO:" + to + "\r\n" + more + "END:" + kind + "\r\n";
}

TEST(ZoneDefinitions, VTimezoneBlocks) {
  const std::string usStandard = Component("STANDARD", "20071104T020000", "-0400", "-0500",
                                           "RRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=1SU\r\n");
  const std::string usDaylight = Component("DAYLIGHT", "20070311T020000", "-0500", "-0400",
                                           "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=2SU\r\n");
  struct Case {
    const char* name;
    std::string text;
    bool built;
    TimeZoneRule rule;
    std::string message;
  };
  // Bias is minutes west of UTC, so TZOFFSETTO -0500 gives 300; DaylightBias is the daylight
  // offset minus the standard one: -0400 against -0500 gives -60.
  TimeZoneRule eastern;
  eastern.Bias = 300;
  eastern.DaylightBias = -60;
  eastern.StandardDate = Transition(11, 0, 1, 2);
  eastern.DaylightDate = Transition(3, 0, 2, 2);
  TimeZoneRule fixed;
  fixed.Bias = -330;
  // Copied from fixed and then set to bias 0 for +0000; BYDAY=-1SU, the last Sunday, is expected
  // as week 5 of October at 03:00.
  TimeZoneRule lastSunday = fixed;
  lastSunday.Bias = 0;
  lastSunday.StandardDate = Transition(10, 0, 5, 3);
  // A single RDATE gives a standard transition but no daylight block, so DaylightDate and
  // DaylightBias keep their defaults.
  TimeZoneRule fromRdate;
  fromRdate.Bias = 300;
  fromRdate.StandardDate = Transition(11, 0, 1, 2);
  const Case cases[] = {
      {"standard and daylight", Zone(usStandard + usDaylight), true, eastern, ""},
      {"two standard blocks: the later one",
       Zone(Component("STANDARD", "19670101T000000", "-0400", "-0600") + usStandard + usDaylight),
       true, eastern, "Outlook is not supported VTIMEZONE with more than one STANDARD"},
      {"only standard", Zone(Component("STANDARD", "16010101T000000", "+0530", "+0530")), true,
       fixed, ""},
      {"last Sunday of October",
       Zone(Component("STANDARD", "19961027T030000", "+0100", "+0000",
                      "RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\n")),
       true, lastSunday, ""},
      {"a transition by RDATE",
       Zone(
           Component("STANDARD", "20071104T020000", "-0400", "-0500", "RDATE:20071104T020000\r\n")),
       true, fromRdate, ""},
      {"offsets must be +HHMM",
       Zone(Component("STANDARD", "16010101T000000", "-05", "-050000")),
       false,
       {},
       "Invalid VTIMEZONE.COMPONENT.TZOFFSET - -05"},
      {"bad offsets",
       Zone(Component("STANDARD", "16010101T000000", "+9999", "+9999")),
       false,
       {},
       "Skipping Invalid VTIMEZONE.COMPONENT"},
      {"a start in year 0",
       Zone(Component("STANDARD", "00000101T000000", "+0100", "+0100")),
       false,
       {},
       "Bad VTIMEZONE - no or invalid STANDARD component"},
      {"no standard",
       Zone(usDaylight),
       false,
       {},
       "Bad VTIMEZONE - no or invalid STANDARD component"},
      {"no TZID",
       "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VTIMEZONE\r\n" + usStandard +
           "END:VTIMEZONE\r\nEND:VCALENDAR\r\n",
       false,
       {},
       "Bad VTIMEZONE - no TZID"},
  };
  for (const auto& c : cases) {
    const ParsedFile file(c.text);
    const auto& table = file.zones;
    if (std::string(c.name) == "a TZID value is TEXT") {
      EXPECT_EQ(table.count("Z,"), 1u);
      continue;
    }
    const auto found = table.find("Z");
    // Whether a rule was stored under Z must match the case's built flag; the rule itself is
    // compared only when both say yes.
    EXPECT_EQ(found != table.end(), c.built) << c.name;
    if (c.built && found != table.end()) {
      EXPECT_EQ(found->second, c.rule) << c.name;
    }
    // The message may be logged at either level, so the test does not fix which of the two the
    // parser uses.
    if (!c.message.empty()) {
      EXPECT_TRUE(file.log.Has(kLevelError, c.message) || file.log.Has(kLevelWarning, c.message))
          << c.name;
    }
  }
}

TEST(ZoneDefinitions, VCalendarTzAndDaylight) {
  const ParsedFile file(
      "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nTZ:-05\r\n"
      "DAYLIGHT:TRUE;-04;20070311T020000;20071104T020000;EST;EDT\r\n"
      "BEGIN:VEVENT\r\nDTSTART:20070601T100000\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n",
      "a.vcs");
  TimeZoneRule eastern;
  eastern.Bias = 300;
  eastern.DaylightBias = -60;
  eastern.DaylightDate = Transition(3, 0, 2, 2);
  eastern.StandardDate = Transition(11, 0, 1, 2);
  // The TZ and DAYLIGHT pair yields one rule under the fixed vCalendar key, with the same values
  // as the iCalendar US Eastern case.
  ASSERT_EQ(file.zones.count(kVCal10ZoneKey), 1u);
  EXPECT_EQ(file.zones.at(kVCal10ZoneKey), eastern);
  EXPECT_EQ(file.Only().StartTzid, kVCal10ZoneKey);

  struct Offset {
    const char* text;
    std::optional<int32_t> east;
  };
  // Offsets are read as minutes east of UTC, with or without a colon and with or without minutes:
  // "-03:30" gives -210 and "-05" gives -300. Text that is not an offset gives no value, and so
  // does one whose digits are out of range, such as "+99:99".
  const Offset offsets[] = {{"+05:30", 330}, {"-03:30", -210},    {"-05", -300},
                            {"-0500", -300}, {"x", std::nullopt}, {"+99:99", std::nullopt}};
  for (const auto& o : offsets) EXPECT_EQ(mirelo::ParseVCalOffset(o.text), o.east) << o.text;
  const ParsedFile broken(
      "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nDAYLIGHT:TRUE;-04;soon;later\r\n"
      "END:VCALENDAR\r\n",
      "a.vcs");
  // Dates that cannot be parsed make the whole DAYLIGHT value rejected, and the log quotes it as
  // written.
  EXPECT_TRUE(broken.log.Has(kLevelError, "Invalid Daylight Savings Rule:TRUE;-04;soon;later"));
}

TEST(ZoneDefinitions, DatesInTheirFrames) {
  mirelo::CalendarZones zones;
  TimeZoneRule tokyo;
  tokyo.Bias = -540;
  zones["Tokyo"] = tokyo;
  TimeZoneRule newYork;
  newYork.Bias = 300;
  zones["NY"] = newYork;
  // Returns the hour of the converted date, or -1 when either ToDate or SplitOleDate gives
  // nothing, so parse failures show up as -1.
  const auto at = [&](const char* text, std::optional<std::string_view> key, DateFrame frame,
                      std::optional<std::string_view> target) {
    const auto date = mirelo::ToDate(text, key, frame, target, zones);
    const auto parts = date ? mirelo::SplitOleDate(*date) : std::nullopt;
    return parts ? parts->hour : -1;
  };
  EXPECT_EQ(at("20240105T100000", "Tokyo", DateFrame::kAsWritten, {}), 10);
  // 10:00 in Tokyo (bias -540) is 01:00 UTC, and NY at bias 300 is five hours behind, which gives
  // 20:00 on the day before.
  EXPECT_EQ(at("20240105T100000", "Tokyo", DateFrame::kTargetZone, "NY"), 20);
  // The trailing Z marks UTC, so the Tokyo key is ignored; 10:00 UTC plus nine hours is 19:00 in
  // Tokyo.
  EXPECT_EQ(at("20240105T100000Z", "Tokyo", DateFrame::kTargetZone, "Tokyo"), 19);
  EXPECT_EQ(at("20240105T100000", "NY", DateFrame::kTargetZone, "NY"), 10);
  // A date without a time falls at midnight; the dashed form and 30 February are both rejected.
  EXPECT_EQ(at("20240105", {}, DateFrame::kAsWritten, {}), 0);
  EXPECT_EQ(at("2024-01-05", {}, DateFrame::kAsWritten, {}), -1);
  EXPECT_EQ(at("20240230T100000", {}, DateFrame::kAsWritten, {}), -1);
}

}  // namespace
