#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::posix {

// The POSIX TZ string that a TZif file of version 2 or later carries after its data
// (tzfile(5)), which describes the zone's times after its last listed transition.
// Every count in the headers is checked against the bytes present before anything
// is skipped. nullopt with the reason in `problem` for a damaged file, a version 1
// file or an empty footer.
std::optional<std::string> TzifFooter(std::string_view contents, std::string* problem);

}  // namespace platform::posix
