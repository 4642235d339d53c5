#pragma once

#include <cstdint>
#include <string>

#include "engine/core/calendar_version.h"

namespace mirelo {

struct EventZone;

namespace outlook {
class RecurrencePattern;
}

// Whether vCalendar 1.0 can say the pattern: not a month's n-th of several weekdays.
bool VCalendarCanSay(outlook::RecurrencePattern& pattern);

// Whether vCalendar 1.0 can say the pattern's day of the month: not the 29th or 30th
// of a series that meets a February shorter than that, which Outlook puts on that
// February's last day and 1.0 readers skip.
bool VCalendarCanSayDay(outlook::RecurrencePattern& pattern);

// Whether the pattern can move by `dayShift` days, as a series of another zone must
// in one vCalendar 1.0 file: weekdays and days 1 to 28 of a month can; the n-th
// weekday of a month, the days at a month's end and, every n-th week, several days
// of which one moves into another week cannot.
bool VCalendarCanShift(outlook::RecurrencePattern& pattern, int dayShift);

// Writes the RRULE and EXDATE lines of a series (version 10 or 20), and in 1.0 the
// RDATE line of its moved occurrences (2.0 writes those as events of their own).
// With a zone the times are local times of that zone (with its TZID in 2.0), else
// UTC; an all-day series in 2.0 (`allDay`) lists dates, which have no zone. Outlook
// failures arrive as ComError. Returns false (logged) when a date cannot be written.
bool WriteRecurrence(CalendarVersion version, outlook::RecurrencePattern& pattern, bool allDay,
                     const EventZone* zone, const std::string& zoneIdentifier, std::string& buffer);

}  // namespace mirelo
