#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/export/export_file.h"
#include "tests/support/temp_dir.h"

namespace {

using mirelo::ExportFile;
using mirelo::test::ReadFile;
using mirelo::test::TempDir;
using mirelo::test::WriteFile;

std::vector<std::string> Names(const std::filesystem::path& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

ExportFile Written(const std::filesystem::path& directory, const std::string& text) {
  std::error_code error;
  ExportFile file = ExportFile::Create(directory, error);
  EXPECT_FALSE(error) << error.message();
  EXPECT_TRUE(file.Write(text, error)) << error.message();
  return file;
}

// Until it is complete the file has no name a reader would open, and the file it
// is to replace stays as it was.
TEST(ExportFile, TakesItsNameOnlyWhenComplete) {
  TempDir dir;
  WriteFile(dir / "Calendar.ics", "earlier run");
  std::set<std::u16string> runNames;
  {
    ExportFile file = Written(dir.path(), "half");
    EXPECT_EQ(ReadFile(dir / "Calendar.ics"), "earlier run");
    EXPECT_EQ(Names(dir.path()).size(), 2u);
    // Given up without Commit: only the earlier file is left.
  }
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"Calendar.ics"});

  ExportFile file = Written(dir.path(), "whole");
  std::error_code error;
  const auto path = file.Commit(dir.path(), u"Calendar", u".ics", true, runNames, error);
  EXPECT_FALSE(error) << error.message();
  EXPECT_EQ(path, dir / "Calendar.ics");
  EXPECT_EQ(ReadFile(path), "whole");
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"Calendar.ics"});
}

TEST(ExportFile, NamesAreNumberedAndThoseOfTheRunNeverReplaced) {
  const struct {
    const char* name;
    bool overwrite;
    std::u16string secondName;
    std::vector<std::string> expected;
  } cases[] = {
      // Without overwrite an existing file keeps its name; with it, the earlier
      // run's file is replaced, but never the run's own first file, whatever the
      // case of the second name (Windows does not tell them apart).
      {"keep", false, u"Meeting", {"Meeting(1).ics", "Meeting(2).ics", "Meeting.ics"}},
      {"overwrite", true, u"MEETING", {"MEETING(1).ics", "Meeting.ics"}},
  };
  for (const auto& c : cases) {
    TempDir dir;
    WriteFile(dir / "Meeting.ics", "earlier run");
    std::set<std::u16string> runNames;
    for (const std::u16string& name : {std::u16string(u"Meeting"), c.secondName}) {
      ExportFile file = Written(dir.path(), "new");
      std::error_code error;
      EXPECT_FALSE(file.Commit(dir.path(), name, u".ics", c.overwrite, runNames, error).empty())
          << c.name << ": " << error.message();
    }
    EXPECT_EQ(Names(dir.path()), c.expected) << c.name;
    EXPECT_EQ(ReadFile(dir / "Meeting.ics"), c.overwrite ? "new" : "earlier run") << c.name;
  }
}

TEST(ExportFile, AFailedCommitLeavesNoTemporaryFileAndTheTargetUntouched) {
  TempDir dir;
  // A folder holds the name the file would replace.
  std::filesystem::create_directory(dir / "Calendar.ics");
  WriteFile(dir / "Calendar.ics" / "inside", "kept");
  ExportFile file = Written(dir.path(), "whole");
  std::set<std::u16string> runNames;
  std::error_code error;
  EXPECT_TRUE(file.Commit(dir.path(), u"Calendar", u".ics", true, runNames, error).empty());
  EXPECT_TRUE(error);
  EXPECT_TRUE(runNames.empty());
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"Calendar.ics"});
  EXPECT_EQ(ReadFile(dir / "Calendar.ics" / "inside"), "kept");
}

// A file handed on is the new owner's: the one it came from removes nothing.
TEST(ExportFile, AMovedFileBelongsToItsNewOwner) {
  TempDir dir;
  std::set<std::u16string> runNames;
  ExportFile kept;
  {
    ExportFile first = Written(dir.path(), "moved");
    kept = std::move(first);
    ExportFile second(std::move(kept));
    kept = std::move(second);
  }
  std::error_code error;
  const auto path = kept.Commit(dir.path(), u"Calendar", u".ics", false, runNames, error);
  ASSERT_FALSE(path.empty()) << error.message();
  EXPECT_EQ(ReadFile(path), "moved");
}

// An export killed while writing leaves its temporary file; the next one removes
// it, but nothing that is not ours and nothing being written now.
TEST(ExportFile, LeftoversOfKilledExportsAreRemoved) {
  TempDir dir;
  const std::string tag(32, 'a');
  const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(72);
  const std::string kept[] = {".mirelo-" + std::string(32, 'b') + ".tmp",  // being written
                              ".mirelo-notours.tmp", "notes.tmp",
                              ".mirelo-" + std::string(32, 'G') + ".tmp", "Calendar.ics"};
  WriteFile(dir / (".mirelo-" + tag + ".tmp"), "BEGIN:VCALENDAR\r\n");
  std::filesystem::last_write_time(dir / (".mirelo-" + tag + ".tmp"), old);
  for (const auto& name : kept) {
    WriteFile(dir / name, "x");
    if (name != kept[0]) std::filesystem::last_write_time(dir / name, old);
  }
  ExportFile::RemoveLeftovers(dir.path(), std::filesystem::file_time_type::clock::now());
  EXPECT_FALSE(std::filesystem::exists(dir / (".mirelo-" + tag + ".tmp")));
  for (const auto& name : kept) EXPECT_TRUE(std::filesystem::exists(dir / name)) << name;
}

TEST(ExportFile, AFolderThatCannotBeWrittenIsReported) {
  TempDir dir;
  std::error_code error;
  const ExportFile file = ExportFile::Create(dir / "missing", error);
  EXPECT_TRUE(error);
  EXPECT_FALSE(file.IsOpen());
  EXPECT_TRUE(Names(dir.path()).empty());
}

}  // namespace
