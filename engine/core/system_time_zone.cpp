#include "engine/core/system_time_zone.h"

#include "engine/core/time_zone_conversion.h"
#include "platform/time_zone.h"

namespace mirelo {

bool GetSystemTimezone(TimeZoneRule& rule) {
  rule = TimeZoneRule{};
  const auto zone = platform::SystemZoneInformation();
  if (!zone) return false;
  rule = RuleFromZoneInformation(*zone);
  return true;
}

bool IsSystemTimezone(const TimeZoneRule& rule) {
  TimeZoneRule system;
  // An unreadable system zone is no zone at all, not the all-zero rule of UTC.
  return GetSystemTimezone(system) && SameTimezoneRules(rule, system);
}

OleDate LocalToUtcSystem(OleDate local) {
  TimeZoneRule system;
  return GetSystemTimezone(system) ? LocalToUtc(system, local) : local;
}

OleDate UtcToLocalSystem(OleDate utc) {
  TimeZoneRule system;
  return GetSystemTimezone(system) ? UtcToLocal(system, utc) : utc;
}

}  // namespace mirelo
