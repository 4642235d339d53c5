#include "engine/export/event_zone.h"

#include "engine/core/system_time_zone.h"
#include "engine/core/time_zone_conversion.h"

namespace mirelo {

OleDate ShiftToZone(const EventZone& zone, OleDate local) {
  TimeZoneRule system;
  if (!GetSystemTimezone(system) || SameTimezoneRules(system, zone.rule)) return local;
  return UtcToLocal(zone.rule, LocalToUtcSystem(local));
}

}  // namespace mirelo
