#include "platform/posix/small_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/unique_handle.h"

namespace platform::posix {

std::optional<std::string> ReadSmallFile(const std::filesystem::path& path, size_t limit,
                                         std::string* problem) {
  auto fail = [&](const std::string& why) -> std::optional<std::string> {
    if (problem) *problem = path.string() + ": " + why;
    return std::nullopt;
  };
  auto reason = [](int code) { return std::error_code(code, std::generic_category()).message(); };
  // Without O_NONBLOCK a FIFO named TZ would hold the open until a writer came;
  // the type is checked on the open descriptor, so the file cannot change between.
  const UniqueFileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (!file) return fail("cannot be opened: " + reason(errno));
  struct stat status {};
  if (::fstat(file.Get(), &status) != 0) return fail("cannot be opened: " + reason(errno));
  if (!S_ISREG(status.st_mode)) return fail("not a readable file");
  std::string contents;
  std::string chunk(4096, '\0');
  for (;;) {
    const ssize_t got = ::read(file.Get(), chunk.data(), chunk.size());
    if (got < 0) {
      if (errno == EINTR) continue;
      return fail("read error: " + reason(errno));
    }
    if (got == 0) break;
    if (contents.size() + static_cast<size_t>(got) > limit)
      return fail("larger than " + std::to_string(limit) + " bytes");
    contents.append(chunk.data(), static_cast<size_t>(got));
  }
  return contents;
}

}  // namespace platform::posix
