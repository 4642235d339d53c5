#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/environment.h"
#include "platform/unique_handle.h"
#include "standins/libtavrin/log_file.h"

namespace libtavrin {
namespace {

bool WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

std::filesystem::path LogFilePath() {
  if (auto path = platform::EnvironmentValue("MIRELO_LOG"); path && !path->empty()) return *path;
  if (const char* state = std::getenv("XDG_STATE_HOME"); state && *state)
    return std::filesystem::path(state) / "mirelo" / "mirelo.log";
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home && *home ? home : "/tmp") / ".local" / "state" / "mirelo" /
         "mirelo.log";
}

bool AppendLogLine(const std::string& line) {
  const auto path = LogFilePath();
  std::error_code error;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), error);
  // Another writer may move the file aside between our open and our lock; then the
  // descriptor no longer names the path and we open again.
  for (int attempt = 0; attempt < 8; ++attempt) {
    const platform::UniqueFileDescriptor fd(
        open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644));
    if (!fd) return false;
    if (flock(fd.Get(), LOCK_EX) != 0) return false;
    struct stat opened {};
    struct stat named {};
    if (fstat(fd.Get(), &opened) != 0) return false;
    if (stat(path.c_str(), &named) != 0 || named.st_ino != opened.st_ino ||
        named.st_dev != opened.st_dev)
      continue;
    if (opened.st_size > 0 &&
        static_cast<uint64_t>(opened.st_size) + line.size() > LogFileLimit()) {
      auto aside = path;
      aside += ".1";
      if (rename(path.c_str(), aside.c_str()) == 0) continue;
    }
    return WriteAll(fd.Get(), line);
  }
  return false;
}

std::string LocalTimestamp() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03ld", local.tm_year + 1900,
                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                now.tv_nsec / 1000000);
  return text;
}

}  // namespace libtavrin
