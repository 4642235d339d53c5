/*
 * Parses one RRULE value with the 1.0 or the 2.0 grammar into a record that starts out seeded with
 * stale values. A static reader is reset before each input. A log echo counts every message and
 * the "RRULE is invalid" ones. AcceptedFault checks the fields by recurrence type; then an unset
 * type must match exactly one invalid message, and each version has its own checks.
 */
#include "fuzz/rrule_walk.h"

#include "engine/core/log.h"
#include "engine/core/lumo_char_converter.h"
#include "engine/core/supported_encodings_list.h"
#include "engine/core/user_interface.h"
#include "engine/import/calendar_reader.h"
#include "engine/import/date_value.h"
#include "engine/import/recurrence_rule_parser.h"

namespace mirelo::fuzz {
namespace {

class SilentUserInterface : public UserInterface {
 public:
  void ShowMessage(std::u16string_view, std::u16string_view, MessageKind) override {}
};

// Both bounds are inclusive.
bool Within(int32_t value, int32_t low, int32_t high) { return value >= low && value <= high; }

// What a rule that passed must hold, whichever grammar it came from; the month may be
// left 0 for the creator to take from the start.
std::string AcceptedFault(const RecurrenceRule& r) {
  // A position is an instance of 1..5, or an instance of 0 with at least one weekday bit set.
  const bool nth = Within(r.Instance, 1, 5) || (r.Instance == 0 && r.DayOfWeekMask > 0);
  // The raw number: a value the parser left over from before is no Outlook type.
  switch (r.RecurrenceType ? static_cast<int32_t>(*r.RecurrenceType) : -1) {
    // No type means the rule was refused; the message check further down covers that case.
    case -1: return "";
    case 0:
    case 1: return "";
    case 2: return Within(r.DayOfMonth, 0, 31) ? "" : "a monthly rule with a bad day";
    case 3: return nth ? "" : "a month-nth rule without a position";
    case 5:
      return Within(r.DayOfMonth, 0, 31) && Within(r.MonthOfYear, 0, 12)
                 ? ""
                 : "a yearly rule with a bad day or month";
    case 6: return nth && Within(r.MonthOfYear, 0, 12) ? "" : "a year-nth rule without a position";
    // This catches the seeded 9 when the parser neither sets nor clears the type.
    default: return "a recurrence type that is no Outlook type";
  }
}

}  // namespace

std::string RRuleWalkFault(CalendarVersion version, std::string_view value) {
  static LumoCharConverter converter(SupportedEncodingsList({{u"UTF-8", u"UTF-8", 65001}}));
  static SilentUserInterface ui;
  static CalendarReader reader(converter, ui);
  // The reset clears what the previous input left in the shared static reader.
  reader.Reset("", false, "fuzz");
  int32_t messages = 0;
  int32_t invalid = 0;
  // The echo only lives for this call.
  ScopedLogEcho echo([&](int, const char*, std::string_view text) {
    ++messages;
    if (text.starts_with("RRULE is invalid")) ++invalid;
  });
  RecurrenceRule rule;
  // The seeded type and end date make it visible when the parser neither overwrites nor clears
  // them.
  rule.RecurrenceType = static_cast<outlook::RecurrenceType>(9);
  rule.PatternEndDate = "stale";
  if (version == CalendarVersion::kVCalendar10)
    ParseRRULE10(value, rule, reader);
  else
    ParseRRULE20(value, rule, reader);
  if (std::string fault = AcceptedFault(rule); !fault.empty()) return fault;
  if (!rule.PatternEndDate.empty() && !IsValidDate(rule.PatternEndDate))
    return "an end date that is no date";
  // Past the reader's thousand messages of a file the last one may be left out.
  if (messages < 1000 && !rule.RecurrenceType.has_value() != (invalid == 1))
    return "an invalid rule without its message";
  using outlook::RecurrenceType;
  if (version == CalendarVersion::kVCalendar10) {
    // A negative Occurrences means no count was given, so the rule must have an end date.
    if (rule.Occurrences < 0 && rule.PatternEndDate.empty()) return "a 1.0 rule without its end";
    if (rule.RecurrenceType == RecurrenceType::kDaily && rule.Interval < 1)
      return "a daily rule without an interval";
    if (rule.RecurrenceType == RecurrenceType::kWeekly && rule.DayOfWeekMask == 0)
      return "a weekly rule without days";
  } else {
    // A 2.0 rule may log at most one message, whether it was accepted or not.
    if (messages > 1) return "a 2.0 rule logged more than once";
    const bool withInterval = rule.RecurrenceType == RecurrenceType::kDaily ||
                              rule.RecurrenceType == RecurrenceType::kWeekly ||
                              rule.RecurrenceType == RecurrenceType::kMonthly ||
                              rule.RecurrenceType == RecurrenceType::kMonthNth;
    if (withInterval && rule.Interval < 0) return "a negative interval";
  }
  // Seven weekday bits fit in 0..127.
  if (!Within(rule.DayOfWeekMask, 0, 127)) return "weekday bits beyond Saturday";
  return "";
}

}  // namespace mirelo::fuzz
