/*
 * Appends lines to one log file that several processes share, and moves the file aside to a ".1"
 * sibling when the next line would take it past LogFileLimit(). AppendLogLine works out the path
 * again on every call, takes a named mutex, opens the file for append, moves it aside if needed,
 * and then writes the whole line with a single WriteFile. LocalTimestamp formats the local clock
 * for use as a line prefix.
 */
#include <windows.h>
#include <shlobj.h>

#include <cstdio>

#include "platform/environment.h"
#include "platform/unique_handle.h"
#include "platform/utf.h"
#include "standins/libtavrin/log_file.h"

namespace libtavrin {
namespace {

// Every process that writes a log through this library takes the same mutex.
HANDLE LogMutex() {
  // Created once per process on first use; if creation fails the handle is null, and every
  // MutexLock then reports that it does not hold the mutex.
  static const platform::UniqueKernelHandle mutex(
      CreateMutexW(nullptr, FALSE, L"Local\\Tavrin.LibTavrin.Log"));
  return mutex.Get();
}

class MutexLock {
 public:
  // Waits at most 10 seconds; a timeout or a null mutex leaves the lock not held, so the
  // destructor releases nothing.
  explicit MutexLock(HANDLE mutex) : mutex_(mutex) {
    // An abandoned mutex still hands over ownership; a writer that died mid-line
    // leaves at worst a short line.
    const DWORD result = mutex_ ? WaitForSingleObject(mutex_, 10000) : WAIT_FAILED;
    held_ = result == WAIT_OBJECT_0 || result == WAIT_ABANDONED;
  }
  ~MutexLock() {
    if (held_) ReleaseMutex(mutex_);
  }
  MutexLock(const MutexLock&) = delete;
  MutexLock& operator=(const MutexLock&) = delete;
  bool held() const { return held_; }

 private:
  HANDLE mutex_;
  bool held_ = false;
};

platform::UniqueFileHandle OpenForAppend(const std::filesystem::path& path) {
  // FILE_APPEND_DATA puts every write at the end of the file; sharing delete access lets another
  // process rename the file while this handle is open. OPEN_ALWAYS creates the file if it is
  // missing.
  return platform::UniqueFileHandle(CreateFileW(
      path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
      nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
}

}  // namespace

std::filesystem::path LogFilePath() {
  // A non-empty MIRELO_LOG, read as UTF-8, takes the place of the per-user folder.
  if (auto path = platform::EnvironmentValue("MIRELO_LOG"); path && !path->empty())
    return std::filesystem::path(platform::AsWide(platform::FromUtf8(*path)));
  wchar_t folder[MAX_PATH] = {};  // SHGetFolderPath's contract fixes this size.
  if (SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, 0, folder)))
    return std::filesystem::path(folder) / L"Tavrin" / L"Mirelo" / L"Mirelo.log";
  return std::filesystem::temp_directory_path() / L"Mirelo.log";
}

bool AppendLogLine(const std::string& line) {
  const auto path = LogFilePath();
  std::error_code error;
  // A failure to create the folder is ignored here and shows up later as OpenForAppend failing.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), error);
  MutexLock lock(LogMutex());
  if (!lock.held()) return false;
  auto file = OpenForAppend(path);
  if (!file) return false;
  LARGE_INTEGER size{};
  // An empty file is never moved aside, so a first line longer than the limit is still written
  // whole.
  if (GetFileSizeEx(file.Get(), &size) && size.QuadPart > 0 &&
      static_cast<uint64_t>(size.QuadPart) + line.size() > LogFileLimit()) {
    // Closes this handle, moves the full file over any older ".1", and reopens the path, which
    // OPEN_ALWAYS creates empty.
    file.Reset();
    auto aside = path;
    aside += L".1";
    MoveFileExW(path.c_str(), aside.c_str(), MOVEFILE_REPLACE_EXISTING);
    file = OpenForAppend(path);
    if (!file) return false;
  }
  DWORD written = 0;
  return WriteFile(file.Get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr) &&
         written == line.size();
}

std::string LocalTimestamp() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  char text[64];
  std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u.%03u", now.wYear, now.wMonth,
                now.wDay, now.wHour, now.wMinute, now.wSecond, now.wMilliseconds);
  return text;
}

}  // namespace libtavrin
