#pragma once

#include <filesystem>
#include <string_view>
#include <system_error>

#include "platform/unique_handle.h"

namespace platform {

enum class CreateMode {
  kAlways,  // a new empty file, replacing one of the same name
  kNew,     // fails with std::errc::file_exists when the name is taken
};

// A file written from the start, owned until Close or destruction (Windows: a file
// handle with write access, shared for writing). Move only.
class OutputFile {
 public:
  // A closed file, with the reason in `error`, when it cannot be created.
  static OutputFile Create(const std::filesystem::path& path, CreateMode mode,
                           std::error_code& error);

  bool IsOpen() const { return static_cast<bool>(file_); }
  // Writes all of `bytes`; false with the reason in `error` otherwise.
  bool Write(std::string_view bytes, std::error_code& error);
  // Puts what was written on the disk: a file that is about to replace another must
  // be complete there before its name changes.
  bool Sync(std::error_code& error);
  // False when the system reports that buffered data could not be written.
  bool Close(std::error_code& error);

 private:
#ifdef _WIN32
  UniqueFileHandle file_;
#else
  UniqueFileDescriptor file_;
#endif
};

// Gives a file a new name in the same folder. Without `replace` an existing target
// is left alone and the result is std::errc::file_exists.
std::error_code RenameFile(const std::filesystem::path& from, const std::filesystem::path& to,
                           bool replace);

}  // namespace platform
