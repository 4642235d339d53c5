#include "platform/posix/small_file.h"

#include <fstream>

namespace platform::posix {

std::optional<std::string> ReadSmallFile(const std::filesystem::path& path, size_t limit,
                                         std::string* problem) {
  auto fail = [&](const std::string& why) -> std::optional<std::string> {
    if (problem) *problem = path.string() + ": " + why;
    return std::nullopt;
  };
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return fail("not a readable file");
  std::ifstream file(path, std::ios::binary);
  if (!file) return fail("cannot be opened");
  std::string contents;
  std::string chunk(4096, '\0');
  while (file) {
    file.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    const auto got = static_cast<size_t>(file.gcount());
    if (contents.size() + got > limit)
      return fail("larger than " + std::to_string(limit) + " bytes");
    contents.append(chunk.data(), got);
  }
  if (file.bad()) return fail("read error");
  return contents;
}

}  // namespace platform::posix
