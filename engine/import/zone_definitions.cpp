/*
 * Turns calendar zone definitions into TimeZoneRule entries in the calendar's zone table.
 * ParseVTIMEZONE reads one VTIMEZONE block through the reader's lexer, with ParseComponent and
 * ReadComponentRule filling one ZoneComponent for each STANDARD or DAYLIGHT block. Of each kind it
 * keeps the latest-starting component, then stores the rule under the block's TZID. ReadTz and
 * ReadDaylight both edit the single vCalendar 1.0 entry, each reading the current entry and
 * working the other's result into its own, so TZ and DAYLIGHT lines give the same rule in either
 * order.
 */
#include "engine/import/zone_definitions.h"

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/known_time_zone.h"
#include "engine/core/log.h"
#include "engine/core/text_case.h"
#include "engine/core/text_escaping.h"
#include "engine/import/date_conversion.h"
#include "engine/import/date_value.h"
#include "engine/import/parsed_event.h"
#include "engine/import/recurrence_rule_parser.h"

namespace mirelo {
namespace {

constexpr char kSource[] = "ParseVTIMEZONE";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::optional<OleDate> DateAsWritten(std::string_view text) {
  // The date is taken as written: no zone is applied, because the transitions are local wall-clock
  // times.
  return ToDate(text, std::nullopt, DateFrame::kAsWritten, std::nullopt, CalendarZones{});
}

}  // namespace

std::optional<int32_t> ParseZoneOffset(std::string_view text) {
  text = TrimWhiteSpace(text);
  // For example, "+0530" gives 330 and "-0800" gives -480; the hours are not range-checked.
  if (text.size() != 5 || (text[0] != '+' && text[0] != '-')) return std::nullopt;
  for (size_t i = 1; i < 5; ++i)
    if (!IsDigit(text[i])) return std::nullopt;
  const int hours = (text[1] - '0') * 10 + (text[2] - '0');
  const int minutes = (text[3] - '0') * 10 + (text[4] - '0');
  if (minutes > 59) return std::nullopt;
  return (text[0] == '-' ? -1 : 1) * (hours * 60 + minutes);
}

std::optional<int32_t> ParseVCalOffset(std::string_view text) {
  text = TrimWhiteSpace(text);
  size_t at = 0;
  const bool west = !text.empty() && text[0] == '-';
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) ++at;
  const size_t digitsStart = at;
  while (at < text.size() && IsDigit(text[at])) ++at;
  const size_t digits = at - digitsStart;
  // At most four digits are read; "130" is read as 130 hours and is then refused by the limit
  // below.
  if (digits == 0 || digits > 4) return std::nullopt;
  int64_t hours = 0, minutes = 0;
  for (size_t i = digitsStart; i < at; ++i) hours = hours * 10 + (text[i] - '0');
  // Example: "-0500" collects 500, which splits into 5 hours and 0 minutes, giving 300 and then
  // -300 for the west sign.
  if (digits == 4) {
    // "-0500", as some writers put it, is hours and minutes without a colon.
    minutes = hours % 100;
    hours /= 100;
  } else if (at < text.size() && text[at] == ':') {
    size_t i = at + 1;
    while (i < text.size() && IsDigit(text[i]) && i < at + 3)
      minutes = minutes * 10 + (text[i++] - '0');
  }
  const int64_t total = hours * 60 + minutes;
  // Offsets beyond a day are no zone on this planet.
  if (total > 24 * 60) return std::nullopt;
  return static_cast<int32_t>(west ? -total : total);
}

SystemTime TransitionOf(OleDate date) {
  SystemTime transition;
  const auto parts = SplitOleDate(date);
  const auto weekday = OleDateWeekday(date);
  // When the date cannot be split, the SystemTime is returned as default-constructed.
  if (!parts || !weekday) return transition;
  transition.month = static_cast<uint16_t>(parts->month);
  transition.dayOfWeek = static_cast<uint16_t>(*weekday);
  // Days 1-7 are week 1, days 8-14 week 2, and days 29-31 week 5.
  transition.day = static_cast<uint16_t>((parts->day - 1) / 7 + 1);
  // When no later same weekday fits in the month, the date is its last such weekday: March 25
  // gives 25+7 = 32 > 31, so 5. March 24 stays week 4, since 31 is not more than 31.
  if (parts->day + 7 > DaysInMonth(parts->year, parts->month)) transition.day = 5;
  transition.hour = static_cast<uint16_t>(parts->hour);
  transition.minute = static_cast<uint16_t>(parts->minute);
  transition.second = static_cast<uint16_t>(parts->second);
  return transition;
}

// offsetFrom is only checked for presence. A rule's transition takes precedence over rdate, and
// ruleEnds only triggers a warning.
struct ZoneDefinitionParser::ZoneComponent {
  bool daylight = false;
  OleDate start = 0;
  std::optional<int32_t> offsetFrom, offsetTo;
  SystemTime transition;  // month 0: none
  bool ruleEnds = false;
  OleDate rdate = 0;
};

ZoneDefinitionParser::ZoneDefinitionParser(CalendarReader& reader, CalendarZones& zones)
    : reader_(reader), lexer_(reader.Lexer()), zones_(zones) {}

bool ZoneDefinitionParser::ParseVTIMEZONE() {
  std::string tzid;
  std::vector<ZoneComponent> components;
  while (lexer_.NextProperty()) {
    const std::string& name = lexer_.PropName;
    if (name == "TZID") {
      lexer_.ReadValue(kEncodingNone);
      // The value is TEXT: "Canberra\, Melbourne" names the zone that a TZID
      // parameter calls "Canberra, Melbourne".
      tzid = UnescapeText(lexer_.TrimmedValue());
    } else if (name == "BEGIN") {
      lexer_.ReadValue(kEncodingNone);
      const std::string value = lexer_.TrimmedValue();
      if (value == "STANDARD" || value == "DAYLIGHT") {
        ZoneComponent component;
        component.daylight = value == "DAYLIGHT";
        // Components that fail validation are dropped without ending the block.
        if (ParseComponent(component)) components.push_back(component);
      } else {
        reader_.ReportLineFormatted(true, kLevelInfo, "skipping unknown grouping - %s",
                                    value.c_str());
        // An unknown nested block is skipped to its matching END, so its properties are not read
        // as the zone's.
        reader_.FindProperty("END", value);
      }
    } else if (name == "END") {
      if (reader_.ValueIs("VTIMEZONE")) break;
    }
  }
  // Without a TZID, events could not name the zone, so nothing is added even when the components
  // are valid.
  if (tzid.empty()) {
    LogError(kSource, 0, "Bad VTIMEZONE - no TZID");
    return false;
  }

  const ZoneComponent* standard = nullptr;
  const ZoneComponent* daylight = nullptr;
  int standards = 0, daylights = 0;
  for (const auto& component : components) {
    const ZoneComponent*& chosen = component.daylight ? daylight : standard;
    ++(component.daylight ? daylights : standards);
    // Of each kind the component with the latest DTSTART wins; on equal starts the first one read
    // stays.
    if (!chosen || component.start > chosen->start) chosen = &component;
  }
  if (!standard) {
    LogError(kSource, 0, "Bad VTIMEZONE - no or invalid STANDARD component");
    // The block's name may still say which zone it meant; that zone's own rule is
    // nearer the truth than the default zone its dates would fall to.
    const auto known = KnownZoneRule(tzid);
    if (!known) return false;
    LogInfo(kDetailNormal, kSource, "Using the system's rule of the known zone \"%s\" instead",
            tzid.c_str());
    zones_[tzid] = *known;
    return true;
  }
  // Only the chosen component of each kind is used; the others are reported here and then left
  // out.
  if (standards > 1 || daylights > 1)
    LogWarning(kSource, 0,
               "Outlook is not supported VTIMEZONE with more than one STANDARD or DAYLIGHT "
               "components");
  if (standard->ruleEnds) LogWarning(kSource, 0, "Ignoring UNTIL in VTIMEZONE.STANDARD.RRULE");
  if (daylight && daylight->ruleEnds)
    LogWarning(kSource, 0, "Ignoring UNTIL in VTIMEZONE.DAYLIGHT.RRULE");

  // A transition given by one date instead of a rule recurs on that weekday of its
  // week every year.
  const auto transition = [](const ZoneComponent& component) {
    // A rule's transition comes first and a lone RDATE second. Either way, the time of day comes
    // from DTSTART, since a rule carries none. Example: DTSTART 19701025T030000 with a yearly rule
    // on the last Sunday of October gives month 10, week 5, Sunday, 03:00:00.
    SystemTime taken = component.transition;
    if (taken.month == 0 && component.rdate != 0) taken = TransitionOf(component.rdate);
    if (taken.month != 0) {
      const SystemTime at = TransitionOf(component.start);
      taken.hour = at.hour;
      taken.minute = at.minute;
      taken.second = at.second;
    }
    return taken;
  };

  TimeZoneRule rule;
  // Bias is minutes west of UTC. Dereferencing is sound because ParseComponent rejects a component
  // without both offsets. TZOFFSETTO +0100 gives Bias -60; with daylight at +0200, DaylightBias is
  // 60-120 = -60.
  rule.Bias = -*standard->offsetTo;
  rule.DaylightBias = daylight ? *standard->offsetTo - *daylight->offsetTo : 0;
  const SystemTime standardDate = transition(*standard);
  if (standardDate.month != 0) rule.StandardDate = standardDate;
  if (daylight) {
    const SystemTime daylightDate = transition(*daylight);
    // DaylightDate is set only when both transitions are known. Otherwise the daylight bias stays
    // without a date for it.
    if (standardDate.month != 0 && daylightDate.month != 0) rule.DaylightDate = daylightDate;
  }
  // A later block with the same TZID replaces the earlier rule.
  zones_[tzid] = rule;
  return true;
}

// Reads up to the END of this component's own kind; an END of any other name is passed over.
bool ZoneDefinitionParser::ParseComponent(ZoneComponent& component) {
  const char* own = component.daylight ? "DAYLIGHT" : "STANDARD";
  while (lexer_.NextProperty()) {
    const std::string& name = lexer_.PropName;
    if (name == "END") {
      if (reader_.ValueIs(own)) break;
      continue;
    }
    // TZNAME is skipped before its value is read.
    if (name == "TZNAME") continue;
    if (!lexer_.ReadValue(kEncodingNone)) continue;
    const std::string value = lexer_.TrimmedValue();
    if (name == "DTSTART") {
      if (IsValidDate(value)) {
        // A date that passes validation but cannot be converted leaves start at 0, which rejects
        // the component below.
        component.start = DateAsWritten(value).value_or(0);
      } else {
        reader_.ReportLineFormatted(false, kLevelWarning, "Invalid date \"%s\"", value.c_str());
      }
    } else if (name == "TZOFFSETFROM" || name == "TZOFFSETTO") {
      const auto offset = ParseZoneOffset(value);
      // An invalid offset is still stored, as an empty value, replacing any valid one read before,
      // so the component is rejected.
      if (!offset) LogError(kSource, 0, "Invalid VTIMEZONE.COMPONENT.TZOFFSET - %s", value.c_str());
      (name == "TZOFFSETTO" ? component.offsetTo : component.offsetFrom) = offset;
    } else if (name == "RRULE") {
      ReadComponentRule(component, lexer_.Value);
    } else if (name == "RDATE") {
      if (IsValidDate(value))
        component.rdate = DateAsWritten(value).value_or(0);
      else
        reader_.ReportLineFormatted(false, kLevelWarning, "Invalid date \"%s\"", value.c_str());
    } else {
      reader_.ReportLine("Unknown VTIMEZONE.COMPONENT prop", true, kLevelInfo);
    }
  }
  // A start of 0 counts as no DTSTART.
  if (component.start == 0 || !component.offsetFrom || !component.offsetTo) {
    LogError(kSource, 0, "Skipping Invalid VTIMEZONE.COMPONENT");
    return false;
  }
  return true;
}

void ZoneDefinitionParser::ReadComponentRule(ZoneComponent& component, std::string_view value) {
  // A transition is one weekday of one week of one month, every year.
  RecurrenceRule rule;
  ParseRRULE20(value, rule, reader_);
  const auto mask = static_cast<uint32_t>(rule.DayOfWeekMask);
  // Exactly one bit must be set among the low seven: mask 4 passes, while 6 and 128 fail.
  const bool oneWeekday = mask != 0 && mask < 128 && (mask & (mask - 1)) == 0;
  // A refused rule leaves the transition as it was, so an RDATE can still supply one.
  if (rule.RecurrenceType != outlook::RecurrenceType::kYearNth || rule.MonthOfYear < 1 ||
      rule.MonthOfYear > 12 || rule.Instance < 1 || rule.Instance > 5 || !oneWeekday) {
    LogError(kSource, 0, "Invalid VTIMEZONE.COMPONENT.RRULE");
    return;
  }
  uint16_t weekday = 0;
  while ((mask >> weekday) != 1) ++weekday;
  component.transition.month = static_cast<uint16_t>(rule.MonthOfYear);
  component.transition.day = static_cast<uint16_t>(rule.Instance);
  component.transition.dayOfWeek = weekday;
  // UNTIL is only noted for the warning; the transition is taken as applying every year.
  component.ruleEnds = !rule.PatternEndDate.empty();
}

void ZoneDefinitionParser::ReadTz(std::string_view value) {
  const auto offset = ParseVCalOffset(value);
  if (!offset) return;
  const int32_t bias = -*offset;
  // An absent entry is created default-constructed by the map.
  TimeZoneRule rule = zones_[kVCal10ZoneKey];
  // Daylight is kept as the same total offset. Example: DAYLIGHT -04 read first gives DaylightBias
  // 240 with Bias 0. TZ -05 then gives Bias 300 and DaylightBias 240+0-300 = -60, so the total
  // stays 240.
  if (rule.DaylightBias != 0) {
    // The daylight offset stays where DAYLIGHT put it.
    rule.StandardBias = 0;
    rule.DaylightBias = rule.DaylightBias + rule.Bias - bias;
  }
  rule.Bias = bias;
  zones_[kVCal10ZoneKey] = rule;
}

void ZoneDefinitionParser::ReadDaylight(std::string_view value) {
  std::vector<std::string> pieces;
  // The loop runs while start <= size, so empty pieces are kept: "a;;b" gives three and a trailing
  // ';' adds an empty last piece.
  for (size_t start = 0; start <= value.size();) {
    size_t end = value.find(';', start);
    if (end == std::string_view::npos) end = value.size();
    pieces.emplace_back(value.substr(start, end - start));
    start = end + 1;
  }
  // Short lines and DAYLIGHT:FALSE change nothing, and no error is logged for them.
  if (pieces.size() < 4) return;
  if (AsciiUpperCase(TrimWhiteSpace(pieces[0])) != "TRUE") return;
  const auto offset = ParseVCalOffset(pieces[1]);
  const auto start = DateAsWritten(TrimWhiteSpace(pieces[2]));
  const auto end = DateAsWritten(TrimWhiteSpace(pieces[3]));
  if (!offset || !start || !end) {
    const std::string text(value);
    LogError("ParseVCALENDAR", 0, "Invalid Daylight Savings Rule:%s", text.c_str());
    return;
  }
  TimeZoneRule rule = zones_[kVCal10ZoneKey];
  // Relative to the Bias already set: with TZ -05 read first (Bias 300), daylight -04 gives
  // 240-300 = -60.
  rule.DaylightBias = -*offset - rule.Bias;
  rule.DaylightDate = TransitionOf(*start);
  rule.StandardDate = TransitionOf(*end);
  zones_[kVCal10ZoneKey] = rule;
}

}  // namespace mirelo
