#pragma once

#include <filesystem>
#include <string_view>
#include <system_error>

namespace mirelo::cli {

// A folder of its own under the system's temporary folder, removed with everything in
// it however the command ends, so that a command that needs a store for a moment
// leaves none behind.
class ScratchFolder {
 public:
  ScratchFolder() = default;
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // A new folder whose name begins with `prefix`. False, with the reason in `error`,
  // when none could be made.
  bool Create(std::string_view prefix, std::error_code& error);
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace mirelo::cli
