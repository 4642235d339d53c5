/*
 * Converts between filesystem paths and UTF-8 or UTF-16 text. Windows paths are wide text already
 * and are copied unit by unit; elsewhere the conversions go through UTF-8.
 */
#include "platform/path_text.h"

#include "platform/utf.h"

namespace platform {

std::string PathToUtf8(const std::filesystem::path& path) {
  const std::u8string utf8 = path.u8string();
  // char8_t units are copied into plain chars, with the bytes unchanged.
  return std::string(utf8.begin(), utf8.end());
}

std::u16string PathToText(const std::filesystem::path& path) {
#ifdef _WIN32
  const std::wstring wide = path.wstring();
  // On Windows wchar_t is a UTF-16 unit, so each unit is copied as it stands.
  return std::u16string(wide.begin(), wide.end());
#else
  return FromUtf8(PathToUtf8(path));
#endif
}

std::filesystem::path PathFromText(const std::u16string& text) {
#ifdef _WIN32
  return std::filesystem::path(std::wstring(text.begin(), text.end()));
#else
  return std::filesystem::path(ToUtf8(text));
#endif
}

std::filesystem::path PathFromArgument(const std::string& argument) {
#ifdef _WIN32
  // The argument's bytes are taken as UTF-8 through u8string.
  return std::filesystem::path(std::u8string(argument.begin(), argument.end()));
#else
  return std::filesystem::path(argument);
#endif
}

size_t FileNameUnits(std::u16string_view name) {
#ifdef _WIN32
  return name.size();
#else
  // For example, 日本 is 2 UTF-16 units but 6 UTF-8 octets.
  return ToUtf8(name).size();
#endif
}

}  // namespace platform
