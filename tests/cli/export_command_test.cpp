#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace {

using mirelo::test::ReadFile;
using mirelo::test::RunTool;
using mirelo::test::TempDir;
using mirelo::test::ToolOutcome;

// Seventeen single appointments (two in a subfolder) in many scripts, kept apart from
// the bundled sample so that the counts below stay what they are.
std::string Sample() {
#ifdef _WIN32
  return std::string("Z:") + MIRELO_SOURCE_DIR "/tests/fixtures/export_calendar.json";
#else
  return MIRELO_SOURCE_DIR "/tests/fixtures/export_calendar.json";
#endif
}

class ExportCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(RunTool({"add", "--json", Sample(), "--store", store}).status, 0);
    std::filesystem::create_directory(out);
  }
  ToolOutcome Export(std::vector<std::string> args) {
    args.insert(args.begin(), {"export", "--store", store, "--out", out.string()});
    return RunTool(args);
  }

  TempDir dir;
  std::string store = (dir / "calendar.mirelo").string();
  std::filesystem::path out = dir / "out";
};

TEST_F(ExportCommand, ExportsTheSampleCalendarAndSaysWhere) {
  const auto result = Export({});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_TRUE(result.out.starts_with("total 15, exported 15, failed 0, skipped 0\nfolder: "))
      << result.out;
  const std::string file = ReadFile(out / "Calendar.ics");
  EXPECT_TRUE(file.starts_with("BEGIN:VCALENDAR\r\nPRODID:-//Tavrin Corporation//Mirelo "));
  EXPECT_NE(file.find("CATEGORIES:Business,Travel\r\n"), std::string::npos);

  const auto projects = Export({"--folder", "\\\\Personal Folders\\Calendar\\Projects", "--format",
                                "vcs", "--file-per-item"});
  ASSERT_EQ(projects.status, 0) << projects.err;
  EXPECT_TRUE(projects.out.starts_with("total 2, exported 2, failed 0, skipped 0\n"));
  size_t items = 0;
  for (const auto& entry : std::filesystem::directory_iterator(out))
    items += entry.path().extension() == ".vcs";
  EXPECT_EQ(items, 2u);
}

TEST_F(ExportCommand, FilterFlagsSkipItems) {
  struct Case {
    std::vector<std::string> flags;
    std::string counts;
  };
  const Case cases[] = {
      {{"--skip-private"}, "total 15, exported 13, failed 0, skipped 2\n"},
      {{"--skip-all-day"}, "total 15, exported 12, failed 0, skipped 3\n"},
      {{"--categories", "Business"}, "total 15, exported 3, failed 0, skipped 12\n"},
      {{"--categories", "business, holiday", "--categories-mode", "exclude"},
       "total 15, exported 11, failed 0, skipped 4\n"},
      {{"--labels", "2,4"}, "total 15, exported 2, failed 0, skipped 13\n"},
      {{"--from", "2010-03-10", "--to", "2010-03-12"},
       "total 15, exported 2, failed 0, skipped 13\n"},
  };
  for (const auto& c : cases) {
    auto flags = c.flags;
    flags.push_back("--overwrite");
    const auto result = Export(flags);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(result.out.starts_with(c.counts)) << c.flags.front() << ": " << result.out;
  }
}

TEST_F(ExportCommand, BadUsageAndBadFolders) {
  const std::vector<std::string> usage[] = {
      {"--format", "ical"},         {"--one-file", "--file-per-item"},
      {"--labels", "11"},           {"--labels", "x"},
      {"--labels-mode", "include"}, {"--categories", "A", "--categories-mode", "maybe"},
      {"--encoding", "Klingon"},    {"--from", "2010-03-12", "--to", "2010-03-10"},
      {"--from", "yesterday"},      {"--selected", ","},
  };
  for (const auto& flags : usage) {
    const auto result = Export(flags);
    EXPECT_EQ(result.status, 2) << flags.front() << ": " << result.err;
  }
  const auto missing = RunTool({"export", "--store", store, "--out", (dir / "nowhere").string()});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("does not exist"), std::string::npos);
  const auto unknown = Export({"--selected", "00FF"});
  EXPECT_EQ(unknown.status, 1);
  EXPECT_NE(unknown.err.find("no item with the entry id '00FF'"), std::string::npos);
  const auto notCalendar = Export({"--folder", "Inbox"});
  EXPECT_EQ(notCalendar.status, 1);
  EXPECT_TRUE(std::filesystem::is_empty(out));
}

TEST_F(ExportCommand, SelectedItemsByEntryId) {
  const auto listed = RunTool({"list", "--json", "--store", store});
  const size_t at = listed.out.find("\"entryId\":\"");
  ASSERT_NE(at, std::string::npos);
  const std::string id = listed.out.substr(at + 11, listed.out.find('"', at + 11) - at - 11);
  const auto result = Export({"--selected", id + "," + id});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_TRUE(result.out.starts_with("total 2, exported 1, failed 0, skipped 1\n")) << result.out;
}

}  // namespace
