/*
 * Converts times between system-local time, UTC and an EventZone's wall clock; when the system
 * zone cannot be read or has the same rules, system-local conversion stands in.
 */
#include "engine/export/event_zone.h"

#include "engine/core/system_time_zone.h"
#include "engine/core/time_zone_conversion.h"

namespace mirelo {

OleDate ShiftToZone(const EventZone& zone, OleDate local) {
  TimeZoneRule system;
  if (!GetSystemTimezone(system) || SameTimezoneRules(system, zone.rule)) return local;
  return UtcToLocal(zone.rule, LocalToUtcSystem(local));
}

OleDate UtcToZone(const EventZone& zone, OleDate utc) {
  TimeZoneRule system;
  if (!GetSystemTimezone(system) || SameTimezoneRules(system, zone.rule))
    return UtcToLocalSystem(utc);
  return UtcToLocal(zone.rule, utc);
}

OleDate StartUtc(OleDate start, OleDate end, int32_t minutes) {
  const OleDate fromEnd = AddMinutes(LocalToUtcSystem(end), -static_cast<int64_t>(minutes));
  // The end minus the duration is kept only if it reads back as the given local start; otherwise
  // the plain conversion is used.
  if (SecondsBetween(UtcToLocalSystem(fromEnd), start) == 0) return fromEnd;
  return LocalToUtcSystem(start);
}

}  // namespace mirelo
