#pragma once

#include <optional>
#include <string>

namespace platform {

// Environment variables in UTF-8. On Windows these read and write the process
// environment block (what SetEnvironmentVariable changes), which the C runtime's
// copy does not follow.
std::optional<std::string> EnvironmentValue(const std::string& name);
void SetEnvironmentValue(const std::string& name, const std::optional<std::string>& value);

}  // namespace platform
