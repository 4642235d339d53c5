#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/calendar_version.h"
#include "engine/core/time_zone_rule.h"
#include "engine/import/calendar_reader.h"
#include "engine/import/exception_pairing.h"
#include "engine/import/import_counts.h"
#include "engine/import/parsed_event.h"
#include "engine/import/zone_table.h"

namespace mirelo {

// Whether an import goes on after a step, or stops there (the user cancelled, or the
// file cannot be read on). A failed event is counted and the import goes on.
enum class ImportFlow { kGoOn, kStop };

// Where the parser hands every event it accepts.
class ParsedEventSink {
 public:
  virtual ~ParsedEventSink() = default;
  // kStop ends the file and the import.
  virtual ImportFlow AddEvent(const ParsedEvent& event) = 0;
  // A dry run's recurring event, with what its EXDATE and RDATE values would do to
  // its occurrences, in place of AddEvent.
  virtual ImportFlow AddSeries(const ParsedEvent& event, const ExceptionLists& exceptions) {
    (void)exceptions;
    return AddEvent(event);
  }
  // After a calendar's last event, while its zones can still be read: what waited
  // for the whole calendar is done now.
  virtual ImportFlow EndCalendar() { return ImportFlow::kGoOn; }
};

// Walks a calendar file's objects: each VCALENDAR, each VEVENT with its VALARM, in
// vCalendar 1.0 or iCalendar 2.0, into event records. Dates stay text with the key of
// their zone; they become dates only when an item is made of them.
class CalendarParser {
 public:
  CalendarParser(CalendarReader& reader, ParsedEventSink& sink, ImportCounts& counts,
                 const TimeZoneRule& defaultZone);

  // The reader's text from its start: kStop when the import must stop (an unknown
  // VERSION, a cancel, an exception, which is logged).
  ImportFlow Parse();

  CalendarVersion Version = CalendarVersion::kICalendar20;
  CalendarZones ZoneTable;

 private:
  ImportFlow ParseVCALENDAR();
  bool ParseVEVENT();
  bool ParseVALARM();

  void ReadAttendee10();
  void ReadParticipant20(bool organizer);
  // A date property's zone key; for iCalendar its TZID parameter. Sets `periods`
  // (when given) for a VALUE=PERIOD parameter.
  std::string ReadDateParams(bool* periods = nullptr);
  // The property's value through the decoder, with its own encoding and character set.
  std::optional<std::u16string> DecodedValue(bool unescape);
  void ReadPriority();
  void ReadTransp();
  void ReadDates(std::string& value, std::string& zoneKey);
  void ReadExDate();
  void ReadRDate();
  void ReadTrigger();
  bool IsValidDateReported(std::string_view text);
  // A key the calendar's zones lack names a zone the system knows (then it joins
  // them) or nothing (then the date is read in the default zone).
  void ResolveZoneKey(std::string& zoneKey);

  CalendarReader& reader_;
  ContentLineReader& lexer_;
  ParsedEventSink& sink_;
  ImportCounts& counts_;
  TimeZoneRule defaultZone_;
  std::u16string listSeparator_;
  ParsedEvent event_;
};

}  // namespace mirelo
