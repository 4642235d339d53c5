/*
 * Tests the export command against a store filled from a fixture of single appointments. It covers
 * the summary line of counts, the output files and their names, the filter flags, the usage
 * errors, and items that cannot be written. Each ExportCommand test adds the fixture in SetUp and
 * runs export with --store and --out already given. On POSIX, a file size limit makes writes fail
 * as they would on a full disk. The tests then check that the failure is reported once and that an
 * earlier file survives a failed overwrite.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#ifndef _WIN32
#include <sys/resource.h>

#include <csignal>
#endif

#include "tests/support/environment.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace {

using mirelo::test::ReadFile;
using mirelo::test::RunTool;
using mirelo::test::TempDir;
using mirelo::test::ToolOutcome;
using mirelo::test::WriteFile;

// Seventeen single appointments (two in a subfolder) in many scripts, kept apart from
// the bundled sample so that the counts below stay what they are.
std::string Sample() {
#ifdef _WIN32
  // On Windows the source folder is reached through drive Z:.
  return std::string("Z:") + MIRELO_SOURCE_DIR "/tests/fixtures/export_calendar.json";
#else
  return MIRELO_SOURCE_DIR "/tests/fixtures/export_calendar.json";
#endif
}

class ExportCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp stops the test before its body if the sample cannot be added.
    ASSERT_EQ(RunTool({"add", "--json", Sample(), "--store", store}).status, 0);
    std::filesystem::create_directory(out);
  }
  ToolOutcome Export(std::vector<std::string> args) {
    // The fixed flags go first, so each test passes only the flags it varies.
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
  // All 15 items are exported, and the folder line follows the counts.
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
  // Calendar.ics from the first run is still in out, so only .vcs files are counted.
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
    // Every case after the first finds Calendar.ics already in out, so each run needs --overwrite
    // to succeed.
    flags.push_back("--overwrite");
    const auto result = Export(flags);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(result.out.starts_with(c.counts)) << c.flags.front() << ": " << result.out;
  }
}

TEST_F(ExportCommand, BadUsageAndBadFolders) {
  // Each of these is refused as a usage error, status 2, before anything is exported.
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
  // This run gives --out a folder that does not exist, so it bypasses Export's fixed --out.
  const auto missing = RunTool({"export", "--store", store, "--out", (dir / "nowhere").string()});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("does not exist"), std::string::npos);
  const auto unknown = Export({"--selected", "00FF"});
  EXPECT_EQ(unknown.status, 1);
  EXPECT_NE(unknown.err.find("no item with the entry id '00FF'"), std::string::npos);
  const auto notCalendar = Export({"--folder", "Inbox"});
  EXPECT_EQ(notCalendar.status, 1);
  // None of the failed runs above wrote anything into out.
  EXPECT_TRUE(std::filesystem::is_empty(out));
}

TEST_F(ExportCommand, SelectedItemsByEntryId) {
  const auto listed = RunTool({"list", "--json", "--store", store});
  // Takes the first entry id of the listing. 11 is the length of "entryId":" and the id runs from
  // there up to the next quote.
  const size_t at = listed.out.find("\"entryId\":\"");
  ASSERT_NE(at, std::string::npos);
  const std::string id = listed.out.substr(at + 11, listed.out.find('"', at + 11) - at - 11);
  const auto result = Export({"--selected", id + "," + id});
  ASSERT_EQ(result.status, 0) << result.err;
  // The same id given twice counts as two items with the second skipped, giving total 2, exported
  // 1, skipped 1.
  EXPECT_TRUE(result.out.starts_with("total 2, exported 1, failed 0, skipped 1\n")) << result.out;
}

#ifndef _WIN32
// Files may grow to `bytes` while it lives, as on a disk that is nearly full: a write
// beyond fails (EFBIG) instead of raising SIGXFSZ.
class FileSizeLimit {
 public:
  // The soft limit is lowered and SIGXFSZ ignored, so a write past bytes fails with EFBIG instead
  // of killing the process. Copying saved_ keeps the hard limit unchanged.
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved_;
    limited.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limited);
  }
  // Restores in reverse order, so the limit is lifted while SIGXFSZ is still ignored.
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previousHandler_);
  }
  // A copy would restore the saved state twice.
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  void (*previousHandler_)(int) = SIG_DFL;
};

size_t CountOf(const std::string& text, const std::string& part) {
  size_t count = 0;
  // The search resumes one past each match, so overlaps count: "aa" occurs twice in "aaa".
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// A disk that fills up: the tool says why on its error stream, once, and stops
// rather than failing every later item with the same words.
TEST(ExportCommandFullDisk, AFailedWriteIsToldOnceAndEndsTheRun) {
  TempDir dir;
  const std::string store = (dir / "s.mirelo").string();
  std::string items =
      R"([{"subject":"big","start":"2010-01-01T09:00","body":")" + std::string(60000, 'x') + "\"}";
  // Twenty small items follow, making 21 in all.
  for (int i = 0; i < 20; ++i) items += R"(,{"subject":"small","start":"2010-01-02T09:00"})";
  WriteFile(dir / "in.json", items + "]");
  ASSERT_EQ(RunTool({"add", "--json", (dir / "in.json").string(), "--store", store}).status, 0);
  std::filesystem::create_directory(dir / "out");

  for (const char* mode : {"--one-file", "--file-per-item"}) {
    ToolOutcome result;
    {
      // The limit lasts only for the export, so the checks and later tests can write freely.
      const FileSizeLimit limit(40000);
      result = RunTool({"export", "--store", store, "--out", (dir / "out").string(), mode});
    }
    EXPECT_EQ(result.status, 1) << mode;
    // Only the first line is compared: every item fails, including those after the failed write.
    EXPECT_EQ(result.out.substr(0, result.out.find('\n')),
              "total 21, exported 0, failed 21, skipped 0")
        << mode;
    EXPECT_EQ(CountOf(result.err, "cannot be written"), 1u) << mode << ": " << result.err;
    // One newline in all, so the error stream holds that one message and nothing else.
    EXPECT_EQ(CountOf(result.err, "\n"), 1u) << mode << ": " << result.err;
  }
}

// Items that cannot be written are named by their cause on the error stream, once.
TEST(ExportCommandFailures, ItemsThatCannotBeWrittenAreToldOncePerCause) {
  // Tokyo is UTC+9, so 00:00 and 01:00 local on 0100-01-01 are 15:00 and 16:00 of the previous day
  // in UTC.
  mirelo::test::ScopedEnvironment tz("TZ", "Asia/Tokyo");
  TempDir dir;
  const std::string store = (dir / "s.mirelo").string();
  // Midnight of the first day a date can hold is before it in UTC.
  WriteFile(dir / "in.json", R"([{"subject":"old","start":"0100-01-01T00:00"},)"
                             R"({"subject":"older","start":"0100-01-01T01:00"},)"
                             R"({"subject":"fine","start":"2010-01-01T09:00"}])");
  ASSERT_EQ(RunTool({"add", "--json", (dir / "in.json").string(), "--store", store}).status, 0);
  const auto result = RunTool({"export", "--store", store, "--out", dir.path().string()});
  EXPECT_EQ(result.status, 1);
  EXPECT_TRUE(result.out.starts_with("total 3, exported 1, failed 2, skipped 0\n")) << result.out;
  // Both failing items share one cause, so the error stream holds one line.
  EXPECT_EQ(result.err, "mirelo: error: An item has a date that a calendar file cannot hold\n");

  // A rule that vCalendar 1.0 cannot say is its own cause.
  const std::string series = (dir / "series.mirelo").string();
  WriteFile(dir / "series.json",
            R"([{"subject":"First weekday","start":"2010-03-01T09:00","recurrence":)"
            R"({"type":3,"dayOfWeekMask":62,"instance":1,"occurrences":5}},)"
            R"({"subject":"Last weekday","start":"2010-03-31T09:00","recurrence":)"
            R"({"type":3,"dayOfWeekMask":62,"instance":5,"occurrences":5}}])");
  ASSERT_EQ(RunTool({"add", "--json", (dir / "series.json").string(), "--store", series}).status,
            0);
  const auto vcs =
      RunTool({"export", "--store", series, "--format", "vcs", "--out", dir.path().string()});
  EXPECT_EQ(vcs.status, 1);
  EXPECT_EQ(vcs.err,
            "mirelo: error: A series repeats on the n-th of several weekdays, which vCalendar 1.0 "
            "cannot say; export it to iCalendar (.ics)\n");
}

// A file of an earlier run that a failed write was to replace stays as it was.
TEST(ExportCommandFullDisk, AFailedOverwriteKeepsTheEarlierFile) {
  TempDir dir;
  const std::string store = (dir / "s.mirelo").string();
  WriteFile(dir / "in.json", R"([{"subject":"big","start":"2010-01-01T09:00","body":")" +
                                 std::string(60000, 'x') + "\"}]");
  ASSERT_EQ(RunTool({"add", "--json", (dir / "in.json").string(), "--store", store}).status, 0);
  std::filesystem::create_directory(dir / "out");
  const std::vector<std::string> args = {
      "export",          "--store",    store, "--out", (dir / "out").string(),
      "--file-per-item", "--overwrite"};
  // The first run has no limit and writes the one item's file. Its name is read from the folder
  // afterwards rather than assumed.
  ASSERT_EQ(RunTool(args).status, 0);
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir / "out"))
    files.push_back(entry.path());
  ASSERT_EQ(files.size(), 1u);
  const std::string before = ReadFile(files[0]);

  ToolOutcome failed;
  {
    const FileSizeLimit limit(40000);
    // With --overwrite this run would replace that file, but the write fails past 40000 bytes.
    failed = RunTool(args);
  }
  EXPECT_EQ(failed.status, 1);
  EXPECT_EQ(ReadFile(files[0]), before);
  // Still one entry: the failed write left no partial or extra file beside the earlier one.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "out"),
                          std::filesystem::directory_iterator()),
            1);
}
#endif

}  // namespace
