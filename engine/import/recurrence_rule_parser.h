#pragma once

#include <cstdint>
#include <string_view>

#include "engine/import/calendar_reader.h"
#include "engine/import/parsed_event.h"

namespace mirelo {

// A vCalendar 1.0 RRULE value ("W2 MO TH #10") into `rule`, as far as an Outlook
// pattern can hold it. What it cannot hold is logged through `reader` against the
// current line; a rule that keeps nothing usable ends without a RecurrenceType.
void ParseRRULE10(std::string_view value, RecurrenceRule& rule, const CalendarReader& reader);

// An iCalendar RRULE value ("FREQ=MONTHLY;BYDAY=-1FR") into `rule`. Everything the
// pattern cannot hold is gathered into a single message.
void ParseRRULE20(std::string_view value, RecurrenceRule& rule, const CalendarReader& reader);

// One BYDAY element ("-1SU", "2TU", "MO") or a WKST value: its weekday bit (Sunday 1
// to Saturday 64) and its position (0 when none). False when it names no weekday.
bool ReadByDayElement(std::string_view text, int32_t& bit, int32_t& position);

// The value of the leading signed decimal digits of `text` (0 when there are none),
// held at the ends of the 32-bit range.
int32_t LeadingNumber(std::string_view text);

}  // namespace mirelo
