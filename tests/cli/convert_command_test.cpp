/*
 * Tests the convert command, which imports calendar files and exports them to one output file,
 * printing the counts of both steps. The fixture points TMPDIR, TMP and TEMP into its own folder.
 * Every test can then check that a run, successful or failed, leaves nothing in the temporary
 * folder and writes nothing unexpected beside the input. Status 1 marks a failure during the run
 * and status 2 a usage error.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/path_text.h"
#include "tests/support/environment.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace {

using mirelo::test::ReadFile;
using mirelo::test::RunTool;
using mirelo::test::ScopedEnvironment;
using mirelo::test::TempDir;
using mirelo::test::ToolOutcome;
using mirelo::test::WriteFile;

// Two events in UTC; the second has a non-ASCII summary, so the round trip must carry UTF-8 text.
constexpr const char* kTwoEvents =
    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n"
    "BEGIN:VEVENT\r\nUID:one\r\nSUMMARY:Planning\r\nLOCATION:Room 2\r\n"
    "DTSTART:20240105T090000Z\r\nDTEND:20240105T100000Z\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nUID:two\r\nSUMMARY:Caf\xC3\xA9 \xE2\x82\xAC\r\nDTSTART:20240110T153000Z\r\n"
    "DTEND:20240110T161500Z\r\nEND:VEVENT\r\n"
    "END:VCALENDAR\r\n";

// The system's temporary folder is pointed into the test's own, so that what a
// conversion leaves there can be seen.
class ConvertCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    // temp lies inside dir and must exist before any run, since TempIsEmpty reads it.
    std::filesystem::create_directory(temp);
    WriteFile(dir / "in.ics", kTwoEvents);
  }
  std::string Path(const std::string& name) const { return platform::PathToUtf8(dir / name); }
  ToolOutcome Convert(std::vector<std::string> args) {
    args.insert(args.begin(), "convert");
    return RunTool(args);
  }
  bool TempIsEmpty() const { return std::filesystem::is_empty(temp); }
  // The subjects, starts and ends of the default calendar of a store.
  std::string Listing(const std::string& store) {
    const auto listed = RunTool({"list", "--json", "--store", store});
    EXPECT_EQ(listed.status, 0) << listed.err;
    std::string text;
    // One line per item, with subject, start, end and location separated by spaces, so that two
    // listings compare as plain strings.
    for (const auto& item : nlohmann::json::parse(listed.out))
      text += item["subject"].get<std::string>() + " " + item["start"].get<std::string>() + " " +
              item["end"].get<std::string>() + " " + item["location"].get<std::string>() + "\n";
    return text;
  }

  TempDir dir;
  std::filesystem::path temp = dir / "tmp";
  // These are declared after dir and temp, so both are built before their paths are read here.
  ScopedEnvironment tmpdir{"TMPDIR", platform::PathToUtf8(temp)};
  ScopedEnvironment tmp{"TMP", platform::PathToUtf8(temp)};
  ScopedEnvironment tempVariable{"TEMP", platform::PathToUtf8(temp)};
};

TEST_F(ConvertCommand, IcsToVcsAndBackKeepsTheEvents) {
  const auto toVcs = Convert({Path("in.ics"), "--out", Path("mid.vcs")});
  ASSERT_EQ(toVcs.status, 0) << toVcs.err;
  EXPECT_EQ(toVcs.out,
            "import: total 2, imported 2, failed 0, skipped 0\n"
            "export: total 2, exported 2, failed 0, skipped 0\n"
            "file: " +
                Path("mid.vcs") + "\n");
  EXPECT_TRUE(ReadFile(dir / "mid.vcs").starts_with("BEGIN:VCALENDAR\r\n"));
  EXPECT_NE(ReadFile(dir / "mid.vcs").find("VERSION:1.0\r\n"), std::string::npos);
  EXPECT_TRUE(TempIsEmpty());

  // The output format is given explicitly here; above, the .vcs extension chose it.
  const auto back = Convert({Path("mid.vcs"), "--out", Path("back.ics"), "--format", "ics"});
  ASSERT_EQ(back.status, 0) << back.err;
  EXPECT_NE(ReadFile(dir / "back.ics").find("VERSION:2.0\r\n"), std::string::npos);
  EXPECT_TRUE(TempIsEmpty());
  // Nothing but the two results was written beside the input.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 4);

  const std::string original = Path("original.mirelo"), converted = Path("converted.mirelo");
  // The original input and the converted-back file go into separate stores, so comparing their
  // listings shows the events survived both directions.
  ASSERT_EQ(RunTool({"import", "--store", original, Path("in.ics")}).status, 0);
  ASSERT_EQ(RunTool({"import", "--store", converted, Path("back.ics")}).status, 0);
  const std::string listing = Listing(original);
  EXPECT_NE(listing.find("Planning"), std::string::npos) << listing;
  EXPECT_EQ(Listing(converted), listing);
}

TEST_F(ConvertCommand, AnExistingOutputIsRefusedAndLeftAlone) {
  WriteFile(dir / "taken.vcs", "mine");
  const auto outcome = Convert({Path("in.ics"), "--out", Path("taken.vcs")});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_NE(outcome.err.find("exists already"), std::string::npos) << outcome.err;
  // The existing output is refused with status 1 and kept byte for byte.
  EXPECT_EQ(ReadFile(dir / "taken.vcs"), "mine");
  EXPECT_TRUE(TempIsEmpty());

  // The export names its file after the calendar before it becomes the output: a file
  // of that name beside it stays as it is.
  WriteFile(dir / "Calendar.vcs", "also mine");
  const auto beside = Convert({Path("in.ics"), "--out", Path("new.vcs")});
  EXPECT_EQ(beside.status, 0) << beside.err;
  EXPECT_EQ(ReadFile(dir / "Calendar.vcs"), "also mine");
  EXPECT_NE(ReadFile(dir / "new.vcs").find("Planning"), std::string::npos);
}

TEST_F(ConvertCommand, FailuresLeaveNoTemporaryStore) {
  std::filesystem::create_directory(dir / "empty");
  // The event has no DTSTART, so no event is read from the file.
  WriteFile(dir / "broken.ics",
            "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nSUMMARY:no date\r\nEND:VEVENT\r\n"
            "END:VCALENDAR\r\n");
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string message;
  };
  // The status 1 cases fail while running: a missing input, an empty folder, no readable event, or
  // a missing output folder. The status 2 cases are usage errors, among them an output extension
  // that names no format when --format is not given.
  const Case cases[] = {
      {{Path("missing.ics"), "--out", Path("a.vcs")}, 1, "no file or folder"},
      {{Path("empty"), "--out", Path("a.vcs")}, 1, "No calendar files"},
      {{Path("broken.ics"), "--out", Path("a.vcs")}, 1, "no event was read"},
      {{Path("in.ics"), "--out", Path("nofolder/a.vcs")}, 1, "does not exist"},
      {{Path("in.ics"), "--out", Path("a.txt")}, 2, "--format"},
      {{Path("in.ics"), "--out", Path("a.vcs"), "--format", "pdf"}, 2, "--format"},
      {{Path("in.ics"), "--out", Path("a.vcs"), "--encoding", "EBCDIC-9"}, 2, "unknown encoding"},
      {{Path("in.ics"), "--out", Path("a.vcs"), "--zone", "Atlantis"}, 2, "unknown zone"},
      {{Path("in.ics")}, 2, "--out"},
      {{"--out", Path("a.vcs")}, 2, "at least one file"},
  };
  for (const auto& c : cases) {
    const auto outcome = Convert(c.args);
    EXPECT_EQ(outcome.status, c.status) << c.args.front() << '\n' << outcome.err;
    EXPECT_NE(outcome.err.find(c.message), std::string::npos) << outcome.err;
    // No case may leave a.vcs behind or anything in the temporary folder.
    EXPECT_FALSE(std::filesystem::exists(dir / "a.vcs")) << c.args.front();
    EXPECT_TRUE(TempIsEmpty()) << c.args.front();
  }
}

}  // namespace
