#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/path_text.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace {

using mirelo::test::Lines;
using mirelo::test::RunTool;
using mirelo::test::TempDir;

// What the dry run prints for whole files, and what the import stores of them, are
// the golden files of tests/fixtures/import (tests/cli/golden_files_test.cpp).

TEST(ImportCommand, UsageAndMissingFiles) {
  EXPECT_EQ(RunTool({"import", "--dry-run"}).status, 2);
  EXPECT_EQ(RunTool({"import", "--dry-run", "--zone", "Atlantis", "x.ics"}).status, 2);
  TempDir dir;
  const auto missing = RunTool({"import", "--dry-run", platform::PathToUtf8(dir / "missing.ics")});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("missing.ics"), std::string::npos) << missing.err;
  const auto outcome = RunTool({"import", "--dry-run", platform::PathToUtf8(dir.path())});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_NE(outcome.err.find("No calendar files"), std::string::npos) << outcome.err;
}

// Series that a second import with leave cannot find again, with the reason: a
// series starts at its first occurrence, and the match is looked for at the start the
// file gives.
const char* const kNotFoundAgain[] = {
    // Its DTSTART (a Monday) is no occurrence of its rule (Sundays).
    "sahaja <> frashed",
    // A Hebrew-calendar rule, read as a Gregorian one on another day than DTSTART.
    "Anniversary",
};

std::vector<std::string> ListedLines(const std::string& storePath) {
  std::vector<std::string> kept;
  for (const auto& line : Lines(RunTool({"list", "--store", storePath}).out)) {
    bool known = false;
    for (const char* subject : kNotFoundAgain)
      if (line.ends_with(std::string("  ") + subject)) known = true;
    if (!known) kept.push_back(line);
  }
  return kept;
}

// Files from other projects, broken ones among them: each is read to its end with
// its messages, never a crash or a hang, and every line printed is JSON.
TEST(ImportCommand, ReadsEveryFileOfTheCorpus) {
  const std::filesystem::path corpus =
      std::filesystem::path(MIRELO_SOURCE_DIR) / "tests" / "fixtures" / "import" / "corpus";
  for (const auto& folder : std::filesystem::directory_iterator(corpus)) {
    if (!folder.is_directory()) continue;
    const auto outcome = RunTool({"import", "--dry-run", platform::PathToUtf8(folder.path())});
    EXPECT_TRUE(outcome.status == 0 || outcome.status == 1) << folder.path() << outcome.err;
    EXPECT_NE(outcome.err.find("total "), std::string::npos) << folder.path() << outcome.err;
    for (const auto& line : Lines(outcome.out))
      EXPECT_TRUE(nlohmann::json::accept(line)) << folder.path() << ": " << line;

    // Stored as well, twice with leave: the second time nothing changes.
    TempDir store;
    const std::string storePath = platform::PathToUtf8(store / "calendar.mirelo");
    const auto imported = RunTool({"import", "--store", storePath, "--conflict", "leave",
                                   platform::PathToUtf8(folder.path())});
    EXPECT_TRUE(imported.status == 0 || imported.status == 1) << folder.path() << imported.err;
    EXPECT_NE(imported.out.find("total "), std::string::npos) << folder.path() << imported.err;
    const auto listed = ListedLines(storePath);
    RunTool({"import", "--store", storePath, "--conflict", "leave",
             platform::PathToUtf8(folder.path())});
    EXPECT_EQ(ListedLines(storePath), listed) << folder.path();
  }
}

}  // namespace
