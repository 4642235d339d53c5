#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/core/ole_date.h"
#include "engine/import/calendar_reader.h"
#include "engine/import/zone_table.h"

namespace mirelo {

// A signed offset east of UTC as iCalendar writes it: "+HHMM" or "-HHMM", minutes
// at most 59. Seconds ("+HHMMSS") are not taken.
std::optional<int32_t> ParseZoneOffset(std::string_view text);

// A vCalendar 1.0 offset: hours, optionally ":" and minutes, which take the hours'
// sign ("-03:30" is 210 minutes west). Minutes east of UTC.
std::optional<int32_t> ParseVCalOffset(std::string_view text);

// The yearly transition that falls on `date`: its month, its weekday and its week of
// the month (5 when it is the month's last such weekday), at its time of day.
SystemTime TransitionOf(OleDate date);

// Reads the zone definitions of a calendar into its zone table: iCalendar VTIMEZONE
// blocks, and the TZ and DAYLIGHT lines that describe a vCalendar 1.0 calendar's one
// zone.
class ZoneDefinitionParser {
 public:
  ZoneDefinitionParser(CalendarReader& reader, CalendarZones& zones);

  // Called after BEGIN:VTIMEZONE; reads to its END. True when a zone was added.
  bool ParseVTIMEZONE();
  // The value of a vCalendar 1.0 TZ or DAYLIGHT line.
  void ReadTz(std::string_view value);
  void ReadDaylight(std::string_view value);

 private:
  struct ZoneComponent;
  bool ParseComponent(ZoneComponent& component);
  void ReadComponentRule(ZoneComponent& component, std::string_view value);

  CalendarReader& reader_;
  ContentLineReader& lexer_;
  CalendarZones& zones_;
};

}  // namespace mirelo
