/*
 * Writes files through POSIX descriptors, reporting each failure as a std::error_code rather than
 * throwing. Create opens the file, Write and Sync act on it, and Close releases the descriptor;
 * Write and Sync answer bad_file_descriptor when no descriptor is held, while Close then simply
 * succeeds. RenameFile moves a file, either replacing the target or refusing a name that is taken.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/output_file.h"

namespace platform {

OutputFile OutputFile::Create(const std::filesystem::path& path, CreateMode mode,
                              std::error_code& error) {
  // With kNew, open fails with EEXIST when the path exists; other modes truncate an existing file
  // to empty.
  const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (mode == CreateMode::kNew ? O_EXCL : O_TRUNC);
  OutputFile file;
  file.file_.Reset(::open(path.c_str(), flags, 0666));
  error = file.file_ ? std::error_code() : std::error_code(errno, std::generic_category());
  return file;
}

bool OutputFile::Write(std::string_view bytes, std::error_code& error) {
  error.clear();
  if (!file_) {
    error = std::make_error_code(std::errc::bad_file_descriptor);
    return false;
  }
  while (!bytes.empty()) {
    const ssize_t written = ::write(file_.Get(), bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      error = std::error_code(errno, std::generic_category());
      return false;
    }
    // write may take only part of the buffer; the loop sends the rest.
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

bool OutputFile::Sync(std::error_code& error) {
  error.clear();
  if (!file_) {
    error = std::make_error_code(std::errc::bad_file_descriptor);
    return false;
  }
  if (::fsync(file_.Get()) != 0) {
    error = std::error_code(errno, std::generic_category());
    return false;
  }
  return true;
}

bool OutputFile::Close(std::error_code& error) {
  error.clear();
  if (!file_) return true;
  // The owner lets go first: whatever close answers, the descriptor is gone.
  const int result = ::close(file_.Release());
  // EINTR counts as success: the descriptor is already released, so there is nothing to retry.
  if (result != 0 && errno != EINTR) {
    error = std::error_code(errno, std::generic_category());
    return false;
  }
  return true;
}

std::error_code RenameFile(const std::filesystem::path& from, const std::filesystem::path& to,
                           bool replace) {
  if (replace) {
    if (::rename(from.c_str(), to.c_str()) != 0) return {errno, std::generic_category()};
    return {};
  }
  // A hard link claims the new name only when it is free; the old name then goes.
  if (::link(from.c_str(), to.c_str()) == 0) {
    ::unlink(from.c_str());
    return {};
  }
  const int linkError = errno;
  // A link that failed because the name is taken is reported as file_exists.
  if (linkError == EEXIST) return std::make_error_code(std::errc::file_exists);
  // File systems without hard links: check, then rename.
  struct stat existing {};
  if (::lstat(to.c_str(), &existing) == 0) return std::make_error_code(std::errc::file_exists);
  if (::rename(from.c_str(), to.c_str()) != 0) return {errno, std::generic_category()};
  return {};
}

}  // namespace platform
