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
  // Days the series' weekdays and days of month move by when it is written in this
  // zone rather than its own (the one zone of a vCalendar 1.0 file): a series on
  // Monday 07:00 in Tokyo is one on Sunday 23:00 in Berlin.
  int dayShift = 0;
};

// A system-local time as the wall clock of the zone (unchanged when the system
// zone cannot be read or is the same zone).
OleDate ShiftToZone(const EventZone& zone, OleDate local);

}  // namespace mirelo
