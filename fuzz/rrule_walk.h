#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/calendar_version.h"

namespace mirelo::fuzz {

// Reads `value` as the RRULE value of a calendar of `version` (10 or 20) and checks
// the record and the messages the parser leaves. Returns the first broken promise,
// or an empty text.
std::string RRuleWalkFault(CalendarVersion version, std::string_view value);

}  // namespace mirelo::fuzz
