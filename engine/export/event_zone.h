#pragma once

#include <string>

#include "engine/core/ole_date.h"
#include "engine/core/time_zone_rule.h"

namespace mirelo {

// The zone a recurring item is written in: its times go out as local times of this
// zone with its identifier instead of UTC.
struct EventZone {
  std::u16string identifier;
  TimeZoneRule rule;
};

// A system-local time as the wall clock of the zone (unchanged when the system
// zone cannot be read or is the same zone).
OleDate ShiftToZone(const EventZone& zone, OleDate local);

}  // namespace mirelo
