#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <system_error>

#include "engine/core/calendar_version.h"
#include "engine/core/user_interface.h"
#include "engine/export/export_file.h"

namespace mirelo {

// The files an export run writes into its folder, one at a time: each is created,
// written and committed under its name, or discarded. A file that cannot be created,
// written or completed is logged and told to the user once a run.
class ExportOutput {
 public:
  ExportOutput(std::u16string directory, CalendarVersion version, bool overwrite, RunInterface& ui);

  // A new file that will take the name `name` (before its number and extension).
  bool Create(const std::u16string& name);
  bool Write(const std::string& bytes);
  // Gives the open file its name; the name it took, or empty (told) when it failed.
  std::u16string Commit();
  void Discard() { file_.Discard(); }
  bool IsOpen() const { return file_.IsOpen(); }

  // A write to the open file failed: nothing more can go into it.
  bool Broken() const { return broken_; }
  // A file of its own for the next item.
  void NextFile() { broken_ = false; }
  // The disk is full, read-only or failing: no later file can be written either.
  bool DiskFailed() const { return diskFailed_; }

  std::filesystem::path Directory() const;

 private:
  // Where a file of that name goes, before any number is added to it.
  std::filesystem::path TargetPath(const std::u16string& name) const;
  // Logs that the file at `path` could not be created, written or completed
  // (`action`) and tells the user, once a run.
  void ReportError(const char* action, const std::filesystem::path& path,
                   const std::error_code& error);

  std::u16string directory_;
  CalendarVersion version_;
  bool overwrite_;
  RunInterface& ui_;
  ExportFile file_;
  std::u16string fileName_;                // the name the open file will take
  bool broken_ = false;                    // a write to the open file failed
  bool errorShown_ = false;                // the user has been told once this run
  bool diskFailed_ = false;                // no later file can be written either
  std::set<std::u16string> writtenNames_;  // case-folded names: never replaced in a run
};

}  // namespace mirelo
