/*
 * Wraps a Win32 file handle for writing. Create opens a file as new or truncated, Write loops
 * until all bytes are written, Sync flushes to disk, and Close lets go of the handle and reports
 * whether closing failed. Errors come back as std::error_code, and both "exists" codes map to
 * std::errc::file_exists so that callers can test for it portably. RenameFile moves a file,
 * optionally over an existing one.
 */
#include <windows.h>

#include <algorithm>
#include <string>

#include "platform/output_file.h"
#include "platform/utf.h"

namespace platform {
namespace {

std::error_code LastError() {
  const DWORD code = GetLastError();
  // CREATE_NEW reports ERROR_FILE_EXISTS and MoveFileEx without replacing reports
  // ERROR_ALREADY_EXISTS; both become one portable code.
  if (code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS)
    return std::make_error_code(std::errc::file_exists);
  return {static_cast<int>(code), std::system_category()};
}

}  // namespace

OutputFile OutputFile::Create(const std::filesystem::path& path, CreateMode mode,
                              std::error_code& error) {
  OutputFile file;
  file.file_.Reset(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_WRITE, nullptr,
                               mode == CreateMode::kNew ? CREATE_NEW : CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
  // On failure the returned file holds no handle, and its Write and Sync then report
  // bad_file_descriptor.
  error = file.file_ ? std::error_code() : LastError();
  return file;
}

bool OutputFile::Write(std::string_view bytes, std::error_code& error) {
  error.clear();
  if (!file_) {
    error = std::make_error_code(std::errc::bad_file_descriptor);
    return false;
  }
  while (!bytes.empty()) {
    // WriteFile takes a DWORD count, so writes go in slices of at most 1 GiB; 3 GiB takes at least
    // three calls.
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1u << 30));
    DWORD written = 0;
    if (!WriteFile(file_.Get(), bytes.data(), chunk, &written, nullptr)) {
      error = LastError();
      return false;
    }
    // Only what was written is consumed; a short write leaves the rest for the next pass.
    bytes.remove_prefix(written);
  }
  return true;
}

bool OutputFile::Sync(std::error_code& error) {
  error.clear();
  if (!file_) {
    error = std::make_error_code(std::errc::bad_file_descriptor);
    return false;
  }
  if (!FlushFileBuffers(file_.Get())) {
    error = LastError();
    return false;
  }
  return true;
}

bool OutputFile::Close(std::error_code& error) {
  error.clear();
  // Closing a file that was never opened, or is already closed, is no error.
  if (!file_) return true;
  // The owner lets go first: whatever CloseHandle answers, the handle is gone.
  if (!CloseHandle(file_.Release())) {
    error = LastError();
    return false;
  }
  return true;
}

std::error_code RenameFile(const std::filesystem::path& from, const std::filesystem::path& to,
                           bool replace) {
  if (!MoveFileExW(from.c_str(), to.c_str(), replace ? MOVEFILE_REPLACE_EXISTING : 0))
    return LastError();
  return {};
}

}  // namespace platform
