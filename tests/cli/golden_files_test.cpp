#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/path_text.h"
#include "tests/support/environment.h"
#include "tests/support/listing_fixtures.h"
#include "tests/support/reference_file.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"
#include "tests/support/text_diff.h"

// Whole files in, whole results out, each case a file of tests/fixtures/import or
// tests/fixtures/export beside the references it is compared with; the folders'
// README says how to add a case and how to write its references.

namespace {

using mirelo::test::ReferenceDifference;
using mirelo::test::RunTool;
using mirelo::test::TempDir;
using nlohmann::ordered_json;

const std::filesystem::path kFixtures =
    std::filesystem::path(MIRELO_SOURCE_DIR) / "tests" / "fixtures";

// What the results depend on besides the input, fixed for every case: the system
// zone (a zone with daylight saving time, so that a wrong offset shows) and where
// its rules come from. The clock is the one thing left: see the README of the import
// cases for the dates an event should have.
class FixedEnvironment {
 public:
  FixedEnvironment() : tz_("TZ", "Europe/Berlin"), tzdir_("TZDIR", std::nullopt) {}

 private:
  mirelo::test::ScopedEnvironment tz_;
  mirelo::test::ScopedEnvironment tzdir_;
};

// The files of `folder` ending in one of `extensions` (".ics", ".vcs"), in name
// order; folders below it are not walked.
std::vector<std::filesystem::path> CaseFiles(const std::filesystem::path& folder,
                                             const std::vector<std::string>& extensions) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    const std::string name = entry.path().filename().string();
    if (name.ends_with(".parsed.json") || name.ends_with(".expected.json")) continue;
    if (std::find(extensions.begin(), extensions.end(), entry.path().extension().string()) !=
        extensions.end())
      files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// The file of a case with its input's extension replaced: NAME.ics -> NAME.parsed.json.
std::filesystem::path Beside(const std::filesystem::path& input, const std::string& suffix) {
  return input.parent_path() / (input.stem().string() + suffix);
}

// A JSON reference as it is kept: two spaces of indent, members in the tool's order,
// one line end at the end.
std::string ReferenceText(const ordered_json& value) { return value.dump(2) + "\n"; }

// Messages name the file they point into by its path: the folder of the fixtures
// differs from one clone to the next, its name does not.
std::string WithoutFolder(std::string text, const std::filesystem::path& folder) {
  const std::string prefix = platform::PathToUtf8(folder) + "/";
  for (size_t at = text.find(prefix); at != std::string::npos; at = text.find(prefix, at))
    text.erase(at, prefix.size());
  return text;
}

// The dry run of one file as NAME.parsed.json keeps it: its exit status, the event
// records it prints, and its messages with the counts line.
ordered_json DryRun(const std::filesystem::path& input) {
  const auto outcome = RunTool({"import", "--dry-run", platform::PathToUtf8(input)});
  ordered_json parsed = ordered_json::object();
  parsed["status"] = outcome.status;
  parsed["events"] = ordered_json::array();
  for (const auto& line : mirelo::test::Lines(outcome.out)) {
    auto event = ordered_json::parse(line, nullptr, false);
    parsed["events"].push_back(event.is_discarded() ? ordered_json("not JSON: " + line) : event);
  }
  parsed["messages"] = ordered_json::array();
  for (const auto& line : mirelo::test::Lines(WithoutFolder(outcome.err, input.parent_path())))
    parsed["messages"].push_back(line);
  return parsed;
}

// What a fresh store lists after the file was imported into it, entry ids left out.
ordered_json StoredListing(const std::filesystem::path& input) {
  TempDir dir;
  const std::string store = platform::PathToUtf8(dir / "calendar.mirelo");
  const auto imported = RunTool({"import", "--store", store, platform::PathToUtf8(input)});
  if (imported.status != 0 && imported.status != 1) return "mirelo import failed: " + imported.err;
  const auto listed = RunTool({"list", "--json", "--store", store});
  if (listed.status != 0) return "mirelo list failed: " + listed.err;
  auto listing = ordered_json::parse(listed.out, nullptr, false);
  mirelo::test::RemoveVolatileMembers(listing);
  return listing;
}

// Each calendar file of tests/fixtures/import reads in the dry run as NAME.parsed.json
// says and is stored as NAME.expected.json lists it.
TEST(GoldenFiles, EachImportFileReadsAndIsStoredAsItsReferencesSay) {
  FixedEnvironment environment;
  const auto inputs = CaseFiles(kFixtures / "import", {".ics", ".vcs"});
  ASSERT_FALSE(inputs.empty());
  bool sawVCalendar = false;
  for (const auto& input : inputs) {
    sawVCalendar = sawVCalendar || input.extension() == ".vcs";
    EXPECT_EQ(ReferenceDifference(Beside(input, ".parsed.json"), ReferenceText(DryRun(input))), "");
    EXPECT_EQ(
        ReferenceDifference(Beside(input, ".expected.json"), ReferenceText(StoredListing(input))),
        "");
  }
  EXPECT_TRUE(sawVCalendar) << "no .vcs case under " << kFixtures / "import";
}

// The lines of an exported file whose values change from run to run: the time of the
// export and the program's version. Their values are masked; the lines stay, so that
// a line lost or doubled still shows.
constexpr const char* kVolatileProperties[] = {"DTSTAMP", "PRODID"};

std::string Masked(const std::string& file) {
  std::string masked;
  bool inMasked = false;
  size_t begin = 0;
  while (begin < file.size()) {
    size_t end = file.find('\n', begin);
    end = end == std::string::npos ? file.size() : end + 1;
    const std::string line = file.substr(begin, end - begin);
    begin = end;
    // A folded line goes on in lines that start with a space or a tab.
    if (inMasked && (line.starts_with(" ") || line.starts_with("\t"))) continue;
    inMasked = false;
    for (const char* property : kVolatileProperties) {
      const std::string name = property;
      if (line.starts_with(name) && line.size() > name.size() &&
          (line[name.size()] == ':' || line[name.size()] == ';')) {
        masked += name + ":(masked)" + (line.ends_with("\r\n") ? "\r\n" : "\n");
        inMasked = true;
        break;
      }
    }
    if (!inMasked) masked += line;
  }
  return masked;
}

// Each item list of tests/fixtures/export, added to a fresh store, exports its default
// calendar as NAME.ics.ref and NAME.vcs.ref say, volatile values masked.
TEST(GoldenFiles, EachExportedFileIsAsItsReferencesSay) {
  FixedEnvironment environment;
  const auto inputs = CaseFiles(kFixtures / "export", {".json"});
  ASSERT_FALSE(inputs.empty());
  for (const auto& input : inputs) {
    TempDir dir;
    const std::string store = platform::PathToUtf8(dir / "calendar.mirelo");
    const auto added = RunTool({"add", "--json", platform::PathToUtf8(input), "--store", store});
    if (added.status != 0) {
      ADD_FAILURE() << input.filename().string() << " cannot be added: " << added.err;
      continue;
    }
    for (const std::string format : {"ics", "vcs"}) {
      const auto out = dir / format;
      std::filesystem::create_directory(out);
      const auto exported = RunTool(
          {"export", "--store", store, "--format", format, "--out", platform::PathToUtf8(out)});
      const auto file = out / ("Calendar." + format);
      if (!std::filesystem::exists(file)) {
        ADD_FAILURE() << input.filename().string() << ": no " << format
                      << " file: " << exported.err;
        continue;
      }
      EXPECT_EQ(ReferenceDifference(Beside(input, "." + format + ".ref"),
                                    Masked(mirelo::test::ReadFile(file))),
                "");
    }
  }
}

TEST(GoldenFiles, VolatileValuesAreMaskedWithTheirFoldedLines) {
  EXPECT_EQ(Masked("BEGIN:VCALENDAR\r\nPRODID:-//Tavrin//Mirelo 1.2\r\n 3//EN\r\nVERSION:2.0\r\n"
                   "DTSTAMP;X=1:20260101T000000Z\r\nDTSTART:20100304T093000\r\n"
                   "DTSTAMPED:no\r\n"),
            "BEGIN:VCALENDAR\r\nPRODID:(masked)\r\nVERSION:2.0\r\nDTSTAMP:(masked)\r\n"
            "DTSTART:20100304T093000\r\nDTSTAMPED:no\r\n");
}

TEST(GoldenFiles, ADifferenceIsShownAsADiffWithItsContext) {
  const std::string reference = "A\r\nB\r\nC\r\nD\r\nE\r\nF\r\nG\r\nH\r\nI\r\nJ\r\nK\r\n";
  std::string today = reference;
  today.replace(today.find("B\r\n"), 3, "b\r\n");
  today.replace(today.find("K\r\n"), 3, "K\r\nL\r\n");
  EXPECT_EQ(mirelo::test::UnifiedDiff(reference, reference), "");
  EXPECT_EQ(mirelo::test::UnifiedDiff(reference, today),
            "@@ -1,5 +1,5 @@\n A\n-B\n+b\n C\n D\n E\n"
            "@@ -9,3 +9,4 @@\n I\n J\n K\n+L\n");
  // A line end that lost its CR alone is spelled out.
  EXPECT_EQ(mirelo::test::UnifiedDiff("A\r\nB\r\n", "A\r\nB\n"),
            "@@ -1,2 +1,2 @@\n A\\r\n-B\\r\n+B\n");
}

}  // namespace
