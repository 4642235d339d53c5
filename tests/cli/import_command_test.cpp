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
using mirelo::test::WriteFile;

TEST(ImportCommand, DryRunPrintsEachEventAsTheRecordReadsIt) {
  TempDir dir;
  WriteFile(dir / "a.ics",
            "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n"
            "BEGIN:VEVENT\r\nUID:u1\r\nSUMMARY:Caf\xC3\xA9\r\nDTSTART:20240105T090000Z\r\n"
            "DTEND;TZID=Nowhere:20240105T100000\r\nEXDATE:20240112T090000Z\r\n"
            "ATTENDEE:mailto:j@x.org\r\nEND:VEVENT\r\n"
            "BEGIN:VEVENT\r\nSUMMARY:no date\r\nEND:VEVENT\r\n"
            "END:VCALENDAR\r\n");
  const auto outcome = RunTool({"import", "--dry-run", platform::PathToUtf8(dir / "a.ics")});
  EXPECT_EQ(outcome.status, 1) << outcome.err;  // one event failed
  const auto lines = Lines(outcome.out);
  ASSERT_EQ(lines.size(), 1u) << outcome.out;
  EXPECT_EQ(lines[0],
            R"({"Sensitivity":0,"Importance":1,"BusyStatus":2,"OrganizerAddress":null,)"
            R"("Attendees":["j@x.org"],"Categories":"","Description":null,"Summary":"Café",)"
            R"("AlarmTime":"","AlarmOffset":1,"StartValue":"20240105T090000Z","StartTzid":null,)"
            R"("EndValue":"20240105T100000","EndTzid":null,"Duration":-1,"Location":null,)"
            R"("Resources":null,"Uid":"u1","RecurrenceRule":{"RecurrenceType":-1,"Interval":-1,)"
            R"("Occurrences":-1,"Instance":0,"PatternEndDate":"","DayOfWeekMask":0,"DayOfMonth":0,)"
            R"("MonthOfYear":0},"ExDates":[{"Date":"20240112T090000Z","Tzid":null}],)"
            R"("RDates":[],"RecurrenceId":"","RecurrenceIdTzid":null,"Cancelled":false})");
  EXPECT_NE(outcome.err.find("warning: No START and END - skipping event"), std::string::npos)
      << outcome.err;
  EXPECT_NE(outcome.err.find("total 2, imported 1, failed 1, skipped 0"), std::string::npos)
      << outcome.err;
}

TEST(ImportCommand, DryRunTellsWhatASeriesDeletesAndMoves) {
  TempDir dir;
  WriteFile(dir / "a.ics",
            "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n"
            "BEGIN:VEVENT\r\nUID:s1\r\nSUMMARY:Team\r\nDTSTART:20100607T100000\r\n"
            "DTEND:20100607T110000\r\nRRULE:FREQ=WEEKLY;COUNT=8\r\n"
            "EXDATE:20100607T100000,20100614T100000,20100616T100000\r\n"
            "RDATE:20100615T100000\r\nEND:VEVENT\r\n"
            "BEGIN:VEVENT\r\nUID:s1\r\nRECURRENCE-ID:20100628T100000\r\nSTATUS:CANCELLED\r\n"
            "DTSTART:20100628T100000\r\nEND:VEVENT\r\n"
            "BEGIN:VEVENT\r\nUID:s2\r\nSUMMARY:Plain\r\nDTSTART:20100607T100000\r\n"
            "RRULE:FREQ=DAILY;COUNT=2\r\nEND:VEVENT\r\n"
            "END:VCALENDAR\r\n");
  const auto outcome = RunTool({"import", "--dry-run", platform::PathToUtf8(dir / "a.ics")});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  const auto lines = Lines(outcome.out);
  ASSERT_EQ(lines.size(), 3u) << outcome.out;
  const auto series = nlohmann::json::parse(lines[0]);
  EXPECT_EQ(series.at("Deleted"), nlohmann::json({"2010-06-07T10:00:00"}));
  EXPECT_EQ(
      series.at("Moved"),
      nlohmann::json::parse(R"([{"From":"2010-06-14T10:00:00","To":"2010-06-15T10:00:00"}])"));
  const auto cancelled = nlohmann::json::parse(lines[1]);
  EXPECT_EQ(cancelled.at("RecurrenceId"), "20100628T100000");
  EXPECT_EQ(cancelled.at("Cancelled"), true);
  EXPECT_FALSE(cancelled.contains("Deleted"));
  const auto plain = nlohmann::json::parse(lines[2]);
  EXPECT_EQ(plain.at("Deleted"), nlohmann::json::array());
  EXPECT_EQ(plain.at("Moved"), nlohmann::json::array());
  EXPECT_NE(outcome.err.find("total 3, imported 3, failed 0, skipped 0"), std::string::npos)
      << outcome.err;
}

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
