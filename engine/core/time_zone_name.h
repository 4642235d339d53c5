#pragma once

#include <string>

#include "engine/core/time_zone_rule.h"

namespace mirelo {

// The display name of the first zone in the system's list (in its sorted order) with
// the same rules. Returns 0 when found, 1 when no zone matches, or the registry
// error of GetAllTimezones; `name` is emptied first.
int FindTimezoneName(const TimeZoneRule& rule, std::u16string& name);

// A name for a zone that has none: its standard offset, "(GMT-05:00)" for a zone
// five hours west of UTC, "(GMT+00:00)" for UTC itself.
std::u16string GmtDisplayName(const TimeZoneRule& rule);

}  // namespace mirelo
