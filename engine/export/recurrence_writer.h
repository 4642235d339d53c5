#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace mirelo {

struct EventZone;

namespace outlook {
class RecurrencePattern;
}

// Outlook's first day of the week ("FirstDOW", 0 = Sunday ... 6 = Saturday) from
// its calendar options for the given Office major version; nothing when the value is
// missing, of another type or out of range.
std::optional<int> ReadFirstDayOfWeek(int32_t outlookVersion);

// Writes the RRULE, EXDATE and RDATE lines of a series (version 10 or 20). With a
// zone the dates are local times of that zone (with its TZID in 2.0), else UTC; an
// all-day series in 2.0 (`allDay`) lists dates. `firstDayOfWeek` gives iCalendar's
// WKST. Outlook failures arrive as ComError. Returns false (logged) when a date
// cannot be written.
bool WriteRecurrence(int32_t version, outlook::RecurrencePattern& pattern, bool allDay,
                     const EventZone* zone, const std::string& zoneIdentifier,
                     std::optional<int> firstDayOfWeek, std::string& buffer);

}  // namespace mirelo
