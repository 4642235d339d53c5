#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace platform::posix {

// Reads a whole file that is known to be small (zone files, the zone table). A file
// beyond `limit` bytes is refused rather than read: it is not what we expect.
// nullopt with the reason in `problem` when the file cannot be read.
std::optional<std::string> ReadSmallFile(const std::filesystem::path& path, size_t limit,
                                         std::string* problem);

}  // namespace platform::posix
