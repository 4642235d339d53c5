#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/ole_date.h"
#include "platform/locale_format.h"

namespace mirelo {

// A date written in a Windows short date pattern: d, dd, M, MM, y, yy, yyyy, quoted
// literals and any other character as it stands. Month and day names are not
// supported (no short date pattern of Windows uses them for Outlook's restrictions).
std::u16string FormatShortDate(int year, int month, int day, std::u16string_view pattern);
// The same for an item restriction: a two-digit year of the pattern is written with
// four digits (where a separator or the end follows it), since a reader of the text
// takes two digits for a year of 1930-2029.
std::u16string FormatRestrictionShortDate(int year, int month, int day,
                                          std::u16string_view pattern);
// The time between a restriction's date and its AM/PM designator: " hh:mm ", the
// hour and minute (0-23, 0-59) in two digits each.
std::u16string RestrictionClockTime(int hour, int minute);
// A date as messages show it to the user: the user's short date and the time of day
// with seconds, 24-hour. Empty for a date out of range.
std::u16string FormatUserDateTime(OleDate date);

// A date and time as Outlook's item restrictions take them: the date in the short
// date pattern, then, optionally, a time "h:mm" or "h:mm:ss" with the AM/PM
// designator after or before it. The hour is read as 12-hour time with a designator
// (12 AM is midnight) unless it is 13 or more, so that "14:00 PM", as some callers
// write 24-hour times, means 14:00. Seconds are dropped: restrictions compare whole
// minutes. Two-digit years fall in 1930-2029, as Windows reads them; a year of the
// pattern's two digits may be written with four. nullopt for
// text that does not fit.
std::optional<OleDate> ParseRestrictionDate(std::u16string_view text,
                                            const platform::DateTimeFormat& format);

}  // namespace mirelo
