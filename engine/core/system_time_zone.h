#pragma once

#include "engine/core/ole_date.h"
#include "engine/core/time_zone_rule.h"

namespace mirelo {

// The zone the system runs in (natively: TZ, else /etc/localtime). False, with
// `rule` all zero, when the system reports no valid zone.
bool GetSystemTimezone(TimeZoneRule& rule);

// Whether a rule is the system's zone; false when the system zone cannot be read.
bool IsSystemTimezone(const TimeZoneRule& rule);

// Conversions under the system zone; the date comes back unchanged when the system
// zone cannot be read.
OleDate LocalToUtcSystem(OleDate local);
OleDate UtcToLocalSystem(OleDate utc);

}  // namespace mirelo
