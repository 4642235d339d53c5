#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/time_zone_rule.h"

namespace mirelo {

// A zone the system knows: its rule, its display name (registry value "Display")
// and its index (registry value "Index"; -1 where the system has none).
struct TimeZoneEntry {
  TimeZoneRule rule;
  std::u16string displayName;
  int32_t index = -1;
};

// Reads the system's zone list into `entries` (replacing what it held), sorted: by
// index where there is one (entries without come last), else from the furthest west
// to the furthest east, ties by display name. Returns 0, or the registry error when
// the list cannot be opened or enumerated (logged as an error, `entries` left
// empty). A zone that cannot be read whole is skipped with a warning.
int GetAllTimezones(std::vector<TimeZoneEntry>& entries);

}  // namespace mirelo
