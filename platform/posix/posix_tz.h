#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/time_zone.h"

namespace platform::posix {

struct PosixZone {
  ZoneInformation rule;
  std::string standardName;  // "CET"; "+03" for a quoted "<+03>"
  std::string daylightName;  // empty without daylight time
};

// Turns a POSIX TZ string ("CET-1CEST,M3.5.0,M10.5.0/3") into the Windows rule it
// means. The two map one to one where the string is of the forms Windows knows:
// offsets in whole minutes, and daylight time (when there is any) with both
// transitions as "Mm.w.d" at a time within the day, which is read, like Windows
// reads its transitions, in the local time before the change. Anything else
// ("Jn" or "n" days, transitions at 24:00 or later, daylight time without a rule) is
// refused: nullopt with the reason in `problem`.
std::optional<PosixZone> ParsePosixTz(std::string_view text, std::string* problem);

}  // namespace platform::posix
