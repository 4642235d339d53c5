#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform::posix {

// The zone names of tzdata's zone1970.tab (third tab-separated field of each line
// that is not a comment), in the table's order. Names that could reach outside the
// zone directory ("..", a leading '/') or hold unexpected characters are left out.
std::vector<std::string> ParseZoneTable(std::string_view contents);

// A name that may be looked up below the zone directory.
bool IsSafeZoneName(std::string_view name);

}  // namespace platform::posix
