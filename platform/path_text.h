#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// A path as UTF-8 text, for messages and logs.
std::string PathToUtf8(const std::filesystem::path& path);
// A path as the UTF-16 text Windows and the engines hold, and back.
std::u16string PathToText(const std::filesystem::path& path);
std::filesystem::path PathFromText(const std::u16string& text);
// A path given on the command line. On POSIX a file name is bytes in no particular
// encoding and is taken as it came, so a name that is not UTF-8 still names its
// file; on Windows the tool hands its arguments over as UTF-8.
std::filesystem::path PathFromArgument(const std::string& argument);
// The length of a file name in the unit the file system bounds names by (255 of
// them): UTF-16 units on Windows, octets of UTF-8 elsewhere, where a character of
// Chinese or Japanese takes three.
size_t FileNameUnits(std::u16string_view name);

}  // namespace platform
