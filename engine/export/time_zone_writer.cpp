/*
 * Writes the time zone descriptions of an export: iCalendar 2.0 VTIMEZONE blocks, and vCalendar
 * 1.0 TZ and DAYLIGHT lines with one DAYLIGHT line per year. Both forms turn a TimeZoneRule's
 * transitions into date-time text through TransitionText. The 2.0 block also carries a yearly
 * RRULE made by YearlyRule. ExportZoneMap records which zones a file already describes, so each
 * rule is written once under one identifier.
 */
#include "engine/export/time_zone_writer.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/calendar_date_text.h"
#include "engine/core/calendar_version.h"
#include "engine/core/time_zone_conversion.h"

namespace mirelo {
namespace {

// Transitions are described by the day they fall on in 1980, a year before any
// calendar a reader will be asked about.
constexpr int kTransitionYear = 1980;
// Two letters per weekday, indexed by 2 * dayOfWeek; for example, 1 gives "MO".
constexpr char kWeekdays[] = "SUMOTUWETHFRSA";

// The transition's day in `year` as date-time text; when TransitionDate or FormatDateTime gives
// nothing, January 1 of the year clamped to the OLE date range.
std::string TransitionText(const SystemTime& transition, int year = kTransitionYear) {
  const auto date = TransitionDate(year, transition);
  const auto text = date ? FormatDateTime(*date, false) : std::nullopt;
  if (text) return *text;
  // A damaged rule still gives a well-formed block; its yearly rule says the rest.
  char fallback[32];
  std::snprintf(fallback, sizeof fallback, "%04d0101T000000",
                std::clamp(year, kOleDateFirstYear, kOleDateLastYear));
  return fallback;
}

std::string YearlyRule(const SystemTime& transition) {
  char text[80];
  // Week 5 stands for the last week of the month, which RRULE writes as -1; for example, day 5,
  // Sunday, month 10 gives "BYDAY=-1SU;BYMONTH=10".
  const int week = transition.day == 5 ? -1 : transition.day;
  // A weekday out of range is written as Sunday so the rule stays well-formed.
  const int weekday = transition.dayOfWeek < 7 ? transition.dayOfWeek : 0;
  std::snprintf(text, sizeof text, "RRULE:FREQ=YEARLY;INTERVAL=1;BYDAY=%d%.2s;BYMONTH=%d\r\n", week,
                kWeekdays + 2 * weekday, transition.month);
  return text;
}

}  // namespace

bool ExportZoneMap::Contains(const std::u16string& identifier) const {
  for (const auto& [name, rule] : zones_)
    if (name == identifier) return true;
  return false;
}

void ExportZoneMap::Add(const std::u16string& identifier, const TimeZoneRule& rule) {
  if (!Contains(identifier)) zones_.emplace_back(identifier, rule);
}

// An equal rule keeps the name it already has; otherwise the first free name from "name", "name
// (2)", "name (3)" and so on, with the number's ASCII digits widened to char16_t.
std::u16string ExportZoneMap::NameFor(const TimeZoneRule& rule, const std::u16string& name) const {
  for (const auto& [identifier, known] : zones_)
    if (SameTimezoneRules(known, rule)) return identifier;
  if (!Contains(name)) return name;
  for (size_t n = 2;; ++n) {
    std::u16string candidate = name + u" (";
    for (const char c : std::to_string(n)) candidate += static_cast<char16_t>(c);
    candidate += u')';
    if (!Contains(candidate)) return candidate;
  }
}

std::string ZoneOffsetText(int64_t minutes, CalendarVersion version) {
  // Sign and digits are formatted apart: the sign is '+' for zero and for negative (east) minutes,
  // so -330 gives "+0530" in 2.0 and 60 gives "-01:00" in 1.0.
  const long long magnitude = minutes < 0 ? -minutes : minutes;
  char text[48];
  std::snprintf(text, sizeof text,
                version == CalendarVersion::kICalendar20 ? "%c%02lld%02lld" : "%c%02lld:%02lld",
                minutes <= 0 ? '+' : '-', magnitude / 60, magnitude % 60);
  return text;
}

void WriteVTimezone(const std::string& identifier, const TimeZoneRule& rule, std::string& buffer) {
  // A month of 0 means the rule has no such transition.
  const bool hasStandard = rule.StandardDate.month != 0;
  const bool hasDaylight = rule.DaylightDate.month != 0;
  const std::string standard =
      ZoneOffsetText(StandardOffsetMinutes(rule), CalendarVersion::kICalendar20);
  const std::string daylight =
      ZoneOffsetText(DaylightOffsetMinutes(rule), CalendarVersion::kICalendar20);
  buffer += "BEGIN:VTIMEZONE\r\nTZID:" + identifier + "\r\n";
  buffer += "BEGIN:STANDARD\r\nDTSTART:";
  // A zone without a standard transition gets one fixed start and no RRULE, so its offset holds
  // forever.
  buffer += hasStandard ? TransitionText(rule.StandardDate) : "16010101T000000";
  buffer += "\r\n";
  if (hasStandard) buffer += YearlyRule(rule.StandardDate);
  // The offset before the standard transition is the daylight one only when both transitions
  // exist; otherwise both sides are the standard offset.
  buffer += "TZOFFSETFROM:" + (hasStandard && hasDaylight ? daylight : standard) + "\r\n";
  buffer += "TZOFFSETTO:" + standard + "\r\nEND:STANDARD\r\n";
  if (hasDaylight) {
    buffer += "BEGIN:DAYLIGHT\r\nDTSTART:" + TransitionText(rule.DaylightDate) + "\r\n";
    buffer += YearlyRule(rule.DaylightDate);
    buffer += "TZOFFSETFROM:" + standard + "\r\nTZOFFSETTO:" + daylight + "\r\nEND:DAYLIGHT\r\n";
  }
  buffer += "END:VTIMEZONE\r\n";
}

void WriteVCalendarZone(const TimeZoneRule& rule, YearSpan years, std::string& buffer) {
  buffer +=
      "TZ:" + ZoneOffsetText(StandardOffsetMinutes(rule), CalendarVersion::kVCalendar10) + "\r\n";
  if (rule.DaylightDate.month == 0) {
    buffer += "DAYLIGHT:FALSE\r\n";
    return;
  }
  const std::string offset =
      ZoneOffsetText(DaylightOffsetMinutes(rule), CalendarVersion::kVCalendar10);
  // For example, years 2000 to 2060 are capped at 2039.
  const int last = std::min(years.last, years.first + kMaxDaylightYears - 1);
  // South of the equator summer time runs over the new year: a line goes from its
  // start in one year to its end in the next, and the summer that the first year
  // begins in started the year before.
  const bool overNewYear = rule.DaylightDate.month > rule.StandardDate.month;
  for (int year = overNewYear ? years.first - 1 : years.first; year <= last; ++year)
    buffer += "DAYLIGHT:TRUE;" + offset + ";" + TransitionText(rule.DaylightDate, year) + ";" +
              TransitionText(rule.StandardDate, overNewYear ? year + 1 : year) + ";;\r\n";
}

}  // namespace mirelo
