#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/time_zone_rule.h"

namespace mirelo {

// A zone the system knows: its rule, its display name (registry value "Display"),
// its index (registry value "Index"; -1 where the system has none) and its key (the
// subkey's name: "W. Europe Standard Time" on Windows, "Europe/Berlin" natively).
struct TimeZoneEntry {
  TimeZoneRule rule;
  std::u16string displayName;
  int32_t index = -1;
  std::u16string keyName;
};

// Reads the system's zone list into `entries` (replacing what it held), sorted: by
// index where there is one (entries without come last), else from the furthest west
// to the furthest east, ties by display name. Returns 0, or the registry error when
// the list cannot be opened or enumerated (logged as an error, `entries` left
// empty). A zone that cannot be read whole is skipped with a warning. The zones the
// native list leaves out are named in warnings too, unless `noteLeftOut` is false:
// a lookup that merely passes by the list has no use for them.
int GetAllTimezones(std::vector<TimeZoneEntry>& entries, bool noteLeftOut = true);

}  // namespace mirelo
