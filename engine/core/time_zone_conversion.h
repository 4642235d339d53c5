#pragma once

#include <optional>

#include "engine/core/ole_date.h"
#include "engine/core/time_zone_rule.h"

namespace mirelo {

// True when a transition names a real yearly moment: month 1-12, day of week 0-6,
// week 1-5, and a time of day (milliseconds are not used).
bool IsValidTransition(const SystemTime& transition);

// The moment, in the local time before the change, at which a transition happens in
// the given year. nullopt for a transition that IsValidTransition refuses or a year
// outside the OLE range: rules arrive from files and settings and may be damaged.
std::optional<OleDate> TransitionDate(int year, const SystemTime& transition);

// Converts under a rule. In the hour that does not exist when daylight time starts
// the local time counts as daylight time; of the hour that happens twice when it
// ends, the first (daylight) one is meant. A rule whose transitions are damaged is
// applied without daylight time.
OleDate LocalToUtc(const TimeZoneRule& rule, OleDate local);
OleDate UtcToLocal(const TimeZoneRule& rule, OleDate utc);

}  // namespace mirelo
