// The tool with "--outlook": every command through the late-bound seam against the
// stand-in's server, which serves a store the same commands also open directly. What
// the tool writes and prints must not depend on the way it reached the calendar.
// The test runs in a Wine prefix of its own, where the install script registered
// Redemption's stand-in, and registers the server over a store of its own.

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/win32/com_apartment.h"
#include "tests/support/outlook_server.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace {

using mirelo::test::ReadFile;
using mirelo::test::RunTool;
using mirelo::test::TempDir;
using mirelo::test::ToolOutcome;
using mirelo::test::WithoutEntryIds;

constexpr auto kServerEnds = std::chrono::seconds(20);

std::string Z(const std::filesystem::path& path) { return path.string(); }

// A calendar file's content lines, unfolded; the time it was written left out, and
// the UIDs an export makes up for items that have none numbered in order of
// appearance. Each export makes new ones, so only those both files share are kept.
std::vector<std::string> ComparableLines(const std::string& text,
                                         const std::set<std::string>& sharedUids) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && (line.front() == ' ' || line.front() == '\t') && !lines.empty())
      lines.back() += line.substr(1);
    else
      lines.push_back(line);
  }
  std::vector<std::string> kept;
  int madeUp = 0;
  for (const auto& line : lines) {
    if (line.rfind("DTSTAMP", 0) == 0) continue;
    if (line.rfind("UID:", 0) == 0 && !sharedUids.count(line))
      kept.push_back("UID:made-up-" + std::to_string(++madeUp));
    else
      kept.push_back(line);
  }
  return kept;
}

std::set<std::string> UidLines(const std::string& text) {
  std::set<std::string> uids;
  std::istringstream in(text);
  std::string previous;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line.front() == ' ') {
      previous += line.substr(1);
      continue;
    }
    if (previous.rfind("UID:", 0) == 0) uids.insert(previous);
    previous = line;
  }
  if (previous.rfind("UID:", 0) == 0) uids.insert(previous);
  return uids;
}

std::map<std::string, std::string> FilesIn(const std::filesystem::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    files[entry.path().filename().string()] = ReadFile(entry.path());
  return files;
}

class OutlookOption : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_HRESULT_SUCCEEDED(apartment_.Status());
    // A server left by an earlier test would serve that test's store.
    ASSERT_TRUE(mirelo::test::WaitForOutlookServerToEnd(kServerEnds));
    const auto added = RunTool(
        {"add", "--json", MIRELO_SOURCE_DIR "/samples/calendar.json", "--store", Z(store_)});
    ASSERT_EQ(added.status, 0) << added.err;
    mirelo::test::RegisterOutlookServer(store_);
  }
  void TearDown() override {
    // The store's folder goes only after the server let go of the file.
    EXPECT_TRUE(mirelo::test::WaitForOutlookServerToEnd(kServerEnds));
  }

  // The same command, once through Outlook and once on the store directly.
  std::pair<ToolOutcome, ToolOutcome> Both(std::vector<std::string> args) {
    auto viaOutlook = args;
    viaOutlook.push_back("--outlook");
    args.push_back("--store");
    args.push_back(Z(store_));
    auto first = RunTool(viaOutlook);
    auto second = RunTool(args);
    return {std::move(first), std::move(second)};
  }

  platform::ComApartment apartment_;
  TempDir dir_;
  std::filesystem::path store_ = dir_ / "calendar.mirelo";
};

TEST_F(OutlookOption, ExportWritesWhatTheDirectExportWrites) {
  const struct {
    const char* format;
    const char* layout;
  } cases[] = {
      {"ics", "--one-file"},
      {"vcs", "--one-file"},
      {"ics", "--file-per-item"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.format) + " " + c.layout);
    TempDir viaOutlook, direct;
    const auto first = RunTool(
        {"export", "--outlook", "--format", c.format, c.layout, "--out", Z(viaOutlook.path())});
    const auto second = RunTool({"export", "--store", Z(store_), "--format", c.format, c.layout,
                                 "--out", Z(direct.path())});
    // vCalendar 1.0 cannot say one of the sample's series: that item fails both ways.
    EXPECT_EQ(first.status, second.status) << first.err;
    EXPECT_EQ(first.err, second.err);
    EXPECT_EQ(first.out.substr(0, first.out.find('\n')),
              second.out.substr(0, second.out.find('\n')));
    const auto written = FilesIn(viaOutlook.path());
    const auto expected = FilesIn(direct.path());
    ASSERT_GT(expected.size(), 0u);
    ASSERT_EQ(written.size(), expected.size());
    for (auto [name, text] : expected) {
      ASSERT_TRUE(written.count(name)) << name;
      std::set<std::string> shared;
      const auto ours = UidLines(written.at(name));
      for (const auto& uid : UidLines(text))
        if (ours.count(uid)) shared.insert(uid);
      EXPECT_EQ(ComparableLines(written.at(name), shared), ComparableLines(text, shared)) << name;
    }
  }
}

TEST_F(OutlookOption, ListingsMatchTheDirectOnes) {
  const std::vector<std::vector<std::string>> commands = {
      {"folders"},
      {"list", "--json"},
      {"list", "--folder", "Calendar\\Projects"},
      {"list", "--occurrences", "--from", "2010-03-01", "--to", "2010-04-30"},
  };
  for (const auto& command : commands) {
    const auto [viaOutlook, direct] = Both(command);
    SCOPED_TRACE(command.front() + " " + (command.size() > 1 ? command[1] : ""));
    EXPECT_EQ(viaOutlook.status, 0) << viaOutlook.err;
    EXPECT_EQ(viaOutlook.out, direct.out);
    EXPECT_EQ(viaOutlook.err, direct.err);
  }
  const auto [missing, directMissing] = Both({"list", "--folder", "Calendar\\Missing"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, directMissing.err);
}

// Items added and imported through Outlook are stored as those added and imported
// directly: the same folders made, the same counts, the same items listed.
TEST_F(OutlookOption, AddAndImportStoreWhatTheDirectOnesStore) {
  TempDir files;
  const auto exported =
      RunTool({"export", "--store", Z(store_), "--out", Z(files.path()), "--format", "ics"});
  ASSERT_EQ(exported.status, 0) << exported.err;
  mirelo::test::WriteFile(
      files / "more.json",
      R"([{"subject":"Through Outlook","start":"2011-05-02T10:00:00","folder":"Calendar\\Made Here"},)"
      R"({"subject":"Weekly","start":"2011-05-03T09:00:00","recurrence":{"type":1,"occurrences":4,)"
      R"("exceptions":[{"originalDate":"2011-05-10T09:00:00","deleted":true}]}}])");
  const auto copy = dir_ / "copy.mirelo";
  ASSERT_TRUE(std::filesystem::copy_file(store_, copy));

  const auto viaOutlook = RunTool({"add", "--json", Z(files / "more.json"), "--outlook"});
  const auto direct = RunTool({"add", "--json", Z(files / "more.json"), "--store", Z(copy)});
  EXPECT_EQ(viaOutlook.out, "added 2 items\n") << viaOutlook.err;
  EXPECT_EQ(viaOutlook.out, direct.out);
  const struct { const char* conflict; } modes[] = {{"leave"}, {"replace"}, {"duplicate"}};
  for (const auto& mode : modes) {
    SCOPED_TRACE(mode.conflict);
    const auto imported = RunTool({"import", Z(files / "Calendar.ics"), "--conflict", mode.conflict,
                                   "--folder", "Calendar\\Made Here", "--outlook"});
    const auto importedDirect =
        RunTool({"import", Z(files / "Calendar.ics"), "--conflict", mode.conflict, "--folder",
                 "Calendar\\Made Here", "--store", Z(copy)});
    EXPECT_EQ(imported.status, importedDirect.status) << imported.err;
    EXPECT_EQ(imported.out, importedDirect.out) << imported.err;
  }
  ASSERT_TRUE(mirelo::test::WaitForOutlookServerToEnd(kServerEnds));
  const auto listed = RunTool({"list", "--json", "--store", Z(store_)});
  const auto listedCopy = RunTool({"list", "--json", "--store", Z(copy)});
  EXPECT_EQ(WithoutEntryIds(listed.out), WithoutEntryIds(listedCopy.out));
  EXPECT_NE(listed.out.find("Made Here"), std::string::npos);
}

}  // namespace
