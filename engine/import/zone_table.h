#pragma once

#include <map>
#include <string>

#include "engine/core/time_zone_rule.h"

namespace mirelo {

// The zones of one calendar by their key (a TZID, kVCal10ZoneKey or kDefaultZoneKey).
using CalendarZones = std::map<std::string, TimeZoneRule, std::less<>>;

}  // namespace mirelo
