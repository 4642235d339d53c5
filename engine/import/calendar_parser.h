#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/time_zone_rule.h"
#include "engine/import/calendar_reader.h"
#include "engine/import/exception_pairing.h"
#include "engine/import/import_counts.h"
#include "engine/import/parsed_event.h"
#include "engine/import/zone_table.h"

namespace mirelo {

// Where the parser hands every event it accepts.
class ParsedEventSink {
 public:
  virtual ~ParsedEventSink() = default;
  // 0 to go on; a negative result (the user cancelled) ends the file and the import.
  virtual int AddEvent(const ParsedEvent& event) = 0;
  // A dry run's recurring event, with what its EXDATE and RDATE values would do to
  // its occurrences, in place of AddEvent.
  virtual int AddSeries(const ParsedEvent& event, const ExceptionLists& exceptions) {
    (void)exceptions;
    return AddEvent(event);
  }
  // After a calendar's last event, while its zones can still be read: what waited
  // for the whole calendar is done now. 0 to go on; negative ends the import.
  virtual int EndCalendar() { return 0; }
};

// Walks a calendar file's objects: each VCALENDAR, each VEVENT with its VALARM, in
// vCalendar 1.0 or iCalendar 2.0, into event records. Dates stay text with the key of
// their zone; they become dates only when an item is made of them.
class CalendarParser {
 public:
  CalendarParser(CalendarReader& reader, ParsedEventSink& sink, ImportCounts& counts,
                 const TimeZoneRule& defaultZone);

  // The reader's text from its start: 0, or -1 when the import must stop (an
  // unknown VERSION, a cancel, an exception, which is logged).
  int Parse();

  int32_t Version = 20;
  CalendarZones ZoneTable;

 private:
  int ParseVCALENDAR();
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
