#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/calendar_version.h"
#include "engine/core/time_zone_rule.h"

namespace mirelo {

// The name of the system zone in the zone map of a one-file vCalendar 1.0 export,
// whose TZ and DAYLIGHT lines stand at the top of the file.
inline constexpr char16_t kSystemZoneIdentifier[] = u"SYSTEM TIMEZONE";

// The zones already described in the current output file, by identifier, in the
// order they were written.
class ExportZoneMap {
 public:
  void Clear() { zones_.clear(); }
  bool Contains(const std::u16string& identifier) const;
  void Add(const std::u16string& identifier, const TimeZoneRule& rule);

  // The identifier a zone gets in this file: the name of an equal record already
  // in the map; else `name`, or "name (2)", "name (3)", ... when another record
  // holds it.
  std::u16string NameFor(const TimeZoneRule& rule, const std::u16string& name) const;

 private:
  std::vector<std::pair<std::u16string, TimeZoneRule>> zones_;
};

// Offset text of v minutes (positive west of UTC): "+0100" in iCalendar 2.0 and
// "+01:00" in vCalendar 1.0 for v = -60.
std::string ZoneOffsetText(int64_t minutes, CalendarVersion version);

// The VTIMEZONE block of a zone; `identifier` is the TZID as written in the file.
void WriteVTimezone(const std::string& identifier, const TimeZoneRule& rule, std::string& buffer);

// The years a vCalendar 1.0 file describes its zone for: one DAYLIGHT line each,
// since a line names one year's transitions. At most kMaxDaylightYears of them.
struct YearSpan {
  int first = 1980;
  int last = 1980;
};
inline constexpr int kMaxDaylightYears = 40;

// The vCalendar 1.0 TZ and DAYLIGHT lines of a zone, a DAYLIGHT line for each year
// of `years` (from its first, bounded).
void WriteVCalendarZone(const TimeZoneRule& rule, YearSpan years, std::string& buffer);

}  // namespace mirelo
