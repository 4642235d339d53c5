#pragma once

#include <string>

#include "engine/core/outlook/appointment_match.h"
#include "platform/locale_format.h"

namespace mirelo::outlook {

// A local date as Outlook's Restrict reads it in the user's `format`: the short date
// with a four-digit year whatever the pattern says (two digits would read as a year of
// 1930-2029), and the time, rounded to the minute, as "hh:mm" with the AM/PM
// designator after a 12-hour hour. Empty for a date out of range.
std::u16string FormatRestrictionDate(double localDate, const platform::DateTimeFormat& format);

// The restriction text that finds `match` through Outlook's Restrict: "[Start] = '...'
// And [End] = '...'", and " And [Subject] = '...'" for a subject.
std::u16string AppointmentRestriction(const AppointmentMatch& match,
                                      const platform::DateTimeFormat& format);

}  // namespace mirelo::outlook
