#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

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

enum class Outcome { kWritten, kFailed, kReopen };

// Appends under the file's lock, unless the descriptor no longer names the log (another
// writer moved it aside) or the line would pass the size limit (then this one moves it
// aside): both want the file opened again.
Outcome AppendLocked(int fd, const std::filesystem::path& path, const std::string& line) {
  if (flock(fd, LOCK_EX) != 0) return Outcome::kFailed;
  const struct Unlock {
    int fd;
    ~Unlock() { flock(fd, LOCK_UN); }
  } unlock{fd};
  struct stat opened {};
  struct stat named {};
  if (fstat(fd, &opened) != 0) return Outcome::kFailed;
  if (stat(path.c_str(), &named) != 0 || named.st_ino != opened.st_ino ||
      named.st_dev != opened.st_dev)
    return Outcome::kReopen;
  if (opened.st_size > 0 && static_cast<uint64_t>(opened.st_size) + line.size() > LogFileLimit()) {
    auto aside = path;
    aside += ".1";
    if (rename(path.c_str(), aside.c_str()) == 0) return Outcome::kReopen;
  }
  return WriteAll(fd, line) ? Outcome::kWritten : Outcome::kFailed;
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
  // The file stays open from one record to the next: a run writes thousands, and
  // opening it for each cost more than the records. It is opened again when the path
  // names another file, or once another writer moved it aside.
  static std::mutex mutex;
  static std::filesystem::path openPath;
  static platform::UniqueFileDescriptor openLog;
  const std::lock_guard guard(mutex);
  const auto path = LogFilePath();
  if (path != openPath) openLog.Reset();
  for (int attempt = 0; attempt < 8; ++attempt) {
    if (!openLog) {
      std::error_code error;
      if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), error);
      openLog.Reset(::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644));
      openPath = path;
      if (!openLog) return false;
    }
    const Outcome outcome = AppendLocked(openLog.Get(), path, line);
    if (outcome == Outcome::kReopen) {
      openLog.Reset();
      continue;
    }
    if (outcome == Outcome::kFailed) openLog.Reset();
    return outcome == Outcome::kWritten;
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
