#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/output_file.h"

namespace mirelo {

// One calendar file of an export. It is written under a temporary name in the
// target folder and takes its own name only when it is complete and on the disk, so
// that an interrupted or failed export never leaves a partial calendar under a real
// name, nor destroys the file it was to replace.
class ExportFile {
 public:
  ExportFile() = default;
  ~ExportFile();
  ExportFile(ExportFile&& other) noexcept;
  ExportFile& operator=(ExportFile&& other) noexcept;
  ExportFile(const ExportFile&) = delete;
  ExportFile& operator=(const ExportFile&) = delete;

  // A new temporary file in `directory`; closed, with the reason in `error`, when it
  // cannot be made.
  static ExportFile Create(const std::filesystem::path& directory, std::error_code& error);

  bool IsOpen() const { return file_.IsOpen(); }

  bool Write(std::string_view bytes, std::error_code& error);

  // Syncs and closes the file and gives it the first free name of `name` +
  // `extension`, `name(1)` + `extension`, ...; with `overwrite` the first name
  // replaces a file of an earlier run. `runNames` holds the case-folded names given
  // in this run, which are never replaced; the new name joins them. Returns the
  // file's path, or an empty path with the reason in `error`; the temporary file is
  // removed then.
  std::filesystem::path Commit(const std::filesystem::path& directory, std::u16string_view name,
                               std::u16string_view extension, bool overwrite,
                               std::set<std::u16string>& runNames, std::error_code& error);

  // Closes and removes the temporary file; nothing when none is open.
  void Discard();

  // Removes from `directory` the temporary files that exports killed while writing
  // left behind: only names of the form this class makes, and only files last
  // written well before `runStart`, so that a file another export is writing in the
  // same folder right now is left alone. Failures are ignored: a leftover is untidy,
  // not harmful.
  static void RemoveLeftovers(const std::filesystem::path& directory,
                              std::filesystem::file_time_type runStart);

 private:
  platform::OutputFile file_;
  std::filesystem::path temporary_;
};

}  // namespace mirelo
