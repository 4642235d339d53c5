/*
 * Parses one input twice, once as iCalendar and once as vCalendar 1.0, with a fresh reader, sink
 * and counts for each pass. CheckedEvents receives every parsed event and keeps the first broken
 * promise in `fault`. After each pass that fault, then the import counts, decide the result, so
 * the .ics pass is reported before the .vcs pass is run.
 */
#include "fuzz/calendar_parse_walk.h"

#include "engine/core/lumo_char_converter.h"
#include "engine/core/supported_encodings_list.h"
#include "engine/core/user_interface.h"
#include "engine/import/calendar_parser.h"
#include "engine/import/date_value.h"
#include "engine/import/file_reader.h"

namespace mirelo::fuzz {
namespace {

// Swallows every message, so parsing never waits on a user or prints.
class NoMessages : public UserInterface {
 public:
  void ShowMessage(std::u16string_view, std::u16string_view, MessageKind) override {}
};

// Checks each record as it arrives, as item creation will rely on it.
class CheckedEvents : public ParsedEventSink {
 public:
  ImportFlow AddEvent(const ParsedEvent& event) override {
    // Once a fault is kept, later events are skipped so the first one stays, but parsing still
    // goes on to the end.
    if (!fault.empty()) return ImportFlow::kGoOn;
    ++count;
    if (!IsValidDate(event.StartValue)) fault = "an event without a valid start";
    if (!event.EndValue.empty() && !IsValidDate(event.EndValue)) fault = "an invalid end";
    if (!event.AlarmTime.empty() && !IsValidDate(event.AlarmTime)) fault = "an invalid alarm";
    // -1 is the only negative duration let through.
    if (event.Duration < -1) fault = "a negative duration";
    // Every date is read in some zone: one the file defines, or the default one.
    if (event.StartTzid.empty() || event.EndTzid.empty()) fault = "a date without a zone";
    for (const auto& date : event.ExDates)
      if (!IsValidDate(date.date) || date.zoneKey.empty()) fault = "a bad EXDATE";
    for (const auto& date : event.RDates) {
      if (!IsValidDate(date.date) || date.zoneKey.empty()) fault = "a bad RDATE";
      // A period may carry its end or its duration, never both.
      if (!date.periodEnd.empty() && !date.periodDuration.empty())
        fault = "a period with an end and a duration";
    }
    if (!event.RecurrenceId.empty() &&
        (!IsValidDate(event.RecurrenceId) || event.RecurrenceIdTzid.empty()))
      fault = "a bad RECURRENCE-ID";
    for (const auto& attendee : event.Attendees)
      if (attendee.empty()) fault = "an empty attendee";
    // The enum is read as its raw number, so a value outside 0..2 left by the parser shows up.
    if (const int32_t importance = static_cast<int32_t>(event.Importance);
        importance < 0 || importance > 2)
      fault = "an importance Outlook lacks";
    return ImportFlow::kGoOn;
  }
  std::string fault;
  int count = 0;
};

}  // namespace

std::string CalendarParseFault(std::string_view bytes) {
  // Static, so the converter with its two encodings, UTF-8 and windows-1252, is built once for all
  // inputs.
  static LumoCharConverter converter(SupportedEncodingsList(
      {{u"UTF-8", u"UTF-8", 65001}, {u"Western European (Windows)", u"windows-1252", 1252}}));
  // The bytes are read once; both passes parse the same text.
  const CalendarText text = _ReadFile(std::string(bytes), "");
  for (const char* name : {"fuzz.ics", "fuzz.vcs"}) {
    NoMessages ui;
    CalendarReader reader(converter, ui);
    reader.Reset(text.text, text.unicode, name);
    CheckedEvents events;
    ImportCounts counts;
    // A default TimeZoneRule is passed, so only zones the file defines or the default one can fill
    // the Tzid fields.
    CalendarParser parser(reader, events, counts, TimeZoneRule{});
    parser.Parse();
    if (!events.fault.empty()) return events.fault + " in " + name;
    // The sink creates no items, so the import count must stay 0 and the failure count must not go
    // negative.
    if (counts.failed < 0 || counts.imported != 0) return std::string("bad counts in ") + name;
  }
  return "";
}

}  // namespace mirelo::fuzz
