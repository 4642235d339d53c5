#pragma once

#include <filesystem>
#include <string>

namespace platform {

// A path as UTF-8 text, for messages and logs.
std::string PathToUtf8(const std::filesystem::path& path);
// A path as the UTF-16 text Windows and the engines hold, and back.
std::u16string PathToText(const std::filesystem::path& path);
std::filesystem::path PathFromText(const std::u16string& text);

}  // namespace platform
