#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// Environment variables in UTF-8. On Windows these read and write the process
// environment block (what SetEnvironmentVariable changes), which the C runtime's
// copy does not follow.
std::optional<std::string> EnvironmentValue(const std::string& name);
void SetEnvironmentValue(const std::string& name, const std::optional<std::string>& value);

// Counts the changes SetEnvironmentValue made, so that what is derived from the
// environment and asked for often (the system zone from TZ) is read again only after
// one. A change made around it (setenv) is not counted.
uint64_t EnvironmentChanges();

}  // namespace platform
