/*
 * Drives the tool's add, list, export and folders commands end to end against stores in temporary
 * directories, checking exit status, printed counts, messages and store contents. Most tests add
 * JSON with add --json and read it back with list --json. Many then add that listing to a second
 * store to show the output reads back in, and compare both after WithoutEntryIds strips the one
 * field expected to differ. Bad data or a bad store gives status 1 and bad usage gives 2. Tests
 * that set TZ or XDG_DATA_HOME through ScopedEnvironment are built only off Windows.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "store/database.h"
#include "store/schema.h"
#include "tests/support/environment.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace {

using mirelo::test::ReadFile;
using mirelo::test::RunTool;
using mirelo::test::TempDir;
using mirelo::test::WithoutEntryIds;
using mirelo::test::WriteFile;

// On Windows the source path gets a "Z:" drive prefix. MIRELO_SOURCE_DIR is joined to the rest by
// literal concatenation, so it must expand to a string literal.
std::string SamplePath() {
#ifdef _WIN32
  return std::string("Z:") + MIRELO_SOURCE_DIR "/samples/calendar.json";
#else
  return MIRELO_SOURCE_DIR "/samples/calendar.json";
#endif
}

TEST(StoreCommands, SampleCalendarRoundTripsThroughListAndAdd) {
  TempDir dir;
  const std::string first = (dir / "first.mirelo").string();
  const std::string second = (dir / "second.mirelo").string();
  const auto added = RunTool({"add", "--json", SamplePath(), "--store", first});
  ASSERT_EQ(added.status, 0) << added.err;
  // All 26 sample items are accepted, so the summary has no "failed" part.
  EXPECT_EQ(added.out, "added 26 items\n");
  const auto listed = RunTool({"list", "--json", "--store", first});
  ASSERT_EQ(listed.status, 0) << listed.err;
  EXPECT_NE(listed.out.find("\"subject\":\"東京オフィス 定例会議\""), std::string::npos);
  EXPECT_NE(listed.out.find("\"timeZone\":{\"name\":\"(UTC-05:00) Eastern Time (US & Canada)\","
                            "\"bias\":300,\"standardBias\":0,\"daylightBias\":-60,"),
            std::string::npos);
  // After C++ and JSON unescaping, the folder reads \\Personal Folders\Calendar\Projects: a
  // leading double backslash, then single backslashes between levels.
  EXPECT_NE(listed.out.find("\"folder\":\"\\\\\\\\Personal Folders\\\\Calendar\\\\Projects\""),
            std::string::npos);

  WriteFile(dir / "listed.json", listed.out);
  ASSERT_EQ(RunTool({"add", "--json", (dir / "listed.json").string(), "--store", second}).status,
            0);
  const auto again = RunTool({"list", "--json", "--store", second});
  // The second store assigns its own entry ids, so the two listings are equal only once ids are
  // stripped.
  EXPECT_EQ(WithoutEntryIds(again.out), WithoutEntryIds(listed.out));
  EXPECT_NE(again.out, listed.out);  // new items, new entry ids
}

// Each file holds one good item around one bad one: the bad one is named with its
// member, nothing of it is written, the rest is added, and the status is 1.
TEST(StoreCommands, BadItemsAreNamedAndSkipped) {
  // Worked cases. Type 1 repeats weekly from Thursday 2010-03-04, so 2010-03-11 is an occurrence
  // but 2010-03-12 is not. A start at 9999-12-31T23:59 with no end gets the default thirty minutes
  // and would pass the last minute, while 23:29 fits in the round-trip test below. An all-day item
  // on 9999-12-31 fails where 9999-12-30 is accepted.
  const struct {
    const char* item;
    const char* message;
  } cases[] = {
      {R"({"subject":"a","start":"2010-03-04T09:00:00","colour":1})", "member 'colour'"},
      {R"({"subject":5,"start":"2010-03-04T09:00:00"})", "member 'subject': must be a text"},
      {R"({"subject":"a","start":"2010-02-30T09:00:00"})", "member 'start'"},
      {R"({"subject":"a"})", "member 'start': is missing"},
      {R"({"subject":"a","start":"2010-03-04T09:00:00","end":"2010-03-04T08:00:00"})",
       "member 'end': lies before the start"},
      {R"({"subject":"a","start":"2010-03-04T09:00:00","sensitivity":4})",
       "member 'sensitivity': must be from 0 to 3"},
      {R"({"subject":"a","start":"2010-03-04T09:00:00","label":1.5})", "member 'label'"},
      {R"({"subject":"a","start":"2010-03-04T09:00:00","reminderMinutes":-1})",
       "member 'reminderMinutes'"},
      {R"({"subject":"a","start":"2010-03-04T09:00:00","allDay":true})", "member 'allDay'"},
      {R"({"subject":"a","start":"2010-03-04T09:00:00","recipients":[{"type":4,"address":"x@y"}]})",
       "member 'recipients[0].type'"},
      {R"({"subject":"a","start":"2010-03-04T09:00:00","organizer":{"name":"x"}})",
       "member 'organizer.address'"},
      {R"({"subject":"a","start":"2010-03-04T09:00:00","recurrence":{"type":4}})",
       "member 'recurrence.type'"},
      {R"({"subject":"a","start":"2010-03-04T09:00:00","recurrence":{"interval":2}})",
       "member 'recurrence.type': is missing"},
      {R"({"subject":"a","start":"2010-03-04T09:00:00","recurrence":{"type":1,"exceptions":[{"originalDate":"2010-03-11T09:00:00"}]}})",
       "member 'recurrence.exceptions[0]': a moved or changed occurrence needs its start and "
       "end"},
      {R"({"subject":"a","start":"2010-03-04T09:00:00","recurrence":{"type":1,"exceptions":[{"originalDate":"2010-03-11T09:00:00","subject":"b"}]}})",
       "member 'recurrence.exceptions[0]': a moved or changed occurrence needs its start and "
       "end"},
      {R"({"subject":"a","start":"2010-03-04T09:00:00","recurrence":{"type":1,"exceptions":[{"originalDate":"2010-03-11T09:00:00","deleted":true,"location":"b"}]}})",
       "member 'recurrence.exceptions[0]': a deleted occurrence has no fields of its own"},
      {R"({"subject":"a","start":"2010-03-04T09:00:00","recurrence":{"type":1,"exceptions":[{"originalDate":"2010-03-11T09:00:00","start":"2010-03-11T09:00:00","end":"2010-03-11T09:30:00","busyStatus":4}]}})",
       "member 'recurrence.exceptions[0].busyStatus': must be from 0 to 3"},
      {R"({"subject":"a","start":"2010-03-04T09:00:00","recurrence":{"type":1,"exceptions":[{"originalDate":"2010-03-11T09:00:00","start":"2010-03-11T09:00:00","end":"2010-03-11T09:30:00","reminderMinutes":-5}]}})",
       "member 'recurrence.exceptions[0].reminderMinutes'"},
      {R"({"subject":"a","start":"2010-03-04T09:00:00","recurrence":{"type":1,"exceptions":[{"originalDate":"2010-03-11T09:00:00","start":"2010-03-11T09:00:00","end":"2010-03-11T09:30:00","body":7}]}})",
       "member 'recurrence.exceptions[0].body': must be a text"},
      // Not an occurrence of the series: the item is not kept without its exception.
      {R"({"subject":"a","start":"2010-03-04T09:00:00","recurrence":{"type":1,"exceptions":[{"originalDate":"2010-03-12T09:00:00","deleted":true}]}})",
       "no occurrence"},
      {R"({"subject":"a","start":"2010-03-04T09:00:00","folder":"\\\\Personal Folders\\Inbox"})",
       "not a calendar folder"},
      {R"("just text")", "an item must be an object"},
      {R"({"subject":"a","start":"9999-12-31T23:59"})", "member 'start': leaves no room"},
      {R"({"subject":"a","start":"9999-12-31","allDay":true})", "member 'start': leaves no room"},
      {R"({"subject":"a","start":"9999-12-30T10:00","recurrence":{"type":0}})",
       "cannot start after the last day a pattern can reach"},
      {R"({"subject":"a","start":"2010-03-04T09:00:00","timeZone":{"name":"x"}})",
       "member 'timeZone.bias': is missing"},
      {R"({"subject":"a","start":"2010-03-04T09:00:00","timeZone":{"bias":0,"daylightDate":{"month":3,"day":6}}})",
       "member 'timeZone.daylightDate.day'"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    const std::string store = (dir / "s.mirelo").string();
    // The bad item is always second and numbering starts at 1, which is why every message must
    // name "item 2".
    WriteFile(dir / "in.json", std::string("[{\"subject\":\"good\",\"start\":\"2010-01-01\"},") +
                                   c.item + ",{\"subject\":\"also\",\"start\":\"2010-01-02\"}]");
    const auto outcome = RunTool({"add", "--json", (dir / "in.json").string(), "--store", store});
    EXPECT_EQ(outcome.status, 1) << c.item;
    EXPECT_NE(outcome.err.find("item 2"), std::string::npos) << outcome.err;
    EXPECT_NE(outcome.err.find(c.message), std::string::npos) << outcome.err;
    EXPECT_EQ(outcome.out, "added 2 items, 1 failed\n") << c.item;
    const auto listed = RunTool({"list", "--store", store});
    // Plain list prints one line per item, so exactly two lines show that nothing of the bad item
    // was stored.
    EXPECT_EQ(std::count(listed.out.begin(), listed.out.end(), '\n'), 2) << listed.out;
  }
}

// Every case here is a problem with the whole file: truncated JSON, an object instead of an array,
// a number beyond double range, text after the array, and a bare number. Each must stop the add
// before any item is written.
TEST(StoreCommands, BadFilesAddNothing) {
  TempDir dir;
  const std::string store = (dir / "s.mirelo").string();
  const struct {
    const char* content;
    const char* message;
  } cases[] = {
      {"[{\"subject\":\"a\",\"start\":\"2010-01-01\"}", "is not valid JSON"},
      {"{\"subject\":\"a\"}", "must hold a JSON array"},
      {R"([{"subject":"a","start":"2010-03-04T09:30","label":1e400}])", "out of range"},
      {R"([{"subject":"a","start":"2010-03-04T09:30"}] [])", "is not valid JSON"},
      {"42", "must hold a JSON array"},
  };
  for (const auto& c : cases) {
    WriteFile(dir / "in.json", c.content);
    const auto outcome = RunTool({"add", "--json", (dir / "in.json").string(), "--store", store});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.err.find(c.message), std::string::npos) << outcome.err;
  }
  // A missing input file is a data failure (status 1), not a usage error.
  EXPECT_EQ(RunTool({"add", "--json", (dir / "missing.json").string(), "--store", store}).status,
            1);
  // add without --json is a usage error and gives status 2.
  EXPECT_EQ(RunTool({"add", "--store", store}).status, 2);
  // One store path serves every case above, so its absence shows that no failure, including the
  // usage error, created the file.
  EXPECT_FALSE(std::filesystem::exists(store));
}

// Items at the ends of the range of dates list as they were added, and what is
// listed adds again.
TEST(StoreCommands, ItemsAtTheEndsOfTheDateRangeRoundTrip) {
  TempDir dir;
  const std::string first = (dir / "first.mirelo").string();
  const std::string second = (dir / "second.mirelo").string();
  WriteFile(dir / "in.json",
            R"([{"subject":"last","start":"9999-12-31T23:00","end":"9999-12-31T23:59"},)"
            R"({"subject":"last day","start":"9999-12-30","allDay":true},)"
            R"({"subject":"half hour","start":"9999-12-31T23:29"},)"
            R"({"subject":"late series","start":"4500-12-30T10:00","recurrence":{"type":0}}])");
  // "late series" starts in 4500 and is accepted, while a series starting 9999-12-30 is refused.
  // The last day a pattern can reach therefore lies between those dates.
  const auto added = RunTool({"add", "--json", (dir / "in.json").string(), "--store", first});
  ASSERT_EQ(added.status, 0) << added.err;
  const auto listed = RunTool({"list", "--json", "--store", first});
  // Every listed item must carry a non-empty end, including those whose end lands on or near the
  // last minute allowed.
  EXPECT_EQ(listed.out.find("\"end\":\"\""), std::string::npos) << listed.out;
  WriteFile(dir / "listed.json", listed.out);
  const auto again = RunTool({"add", "--json", (dir / "listed.json").string(), "--store", second});
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(WithoutEntryIds(RunTool({"list", "--json", "--store", second}).out),
            WithoutEntryIds(listed.out));
}

// Before 1899-12-30 the stored numbers run backwards within a day; items are listed
// in time all the same, and a range there is taken as it reads.
TEST(StoreCommands, TimesBeforeTheOleEpochAreInOrder) {
  TempDir dir;
  const std::string store = (dir / "s.mirelo").string();
  WriteFile(dir / "in.json", R"([{"subject":"noon","start":"1850-06-01T12:00"},)"
                             R"({"subject":"six","start":"1850-06-01T06:00"},)"
                             R"({"subject":"eighteen","start":"1850-06-01T18:00"}])");
  ASSERT_EQ(RunTool({"add", "--json", (dir / "in.json").string(), "--store", store}).status, 0);
  const auto listed = RunTool({"list", "--json", "--store", store});
  const auto six = listed.out.find("\"six\""), noon = listed.out.find("\"noon\"");
  const auto eighteen = listed.out.find("\"eighteen\"");
  // The items are added as noon, six, eighteen. Only ordering by real time gives six, noon,
  // eighteen.
  EXPECT_TRUE(six < noon && noon < eighteen) << listed.out;

  const auto exported = RunTool({"export", "--store", store, "--out", dir.path().string(), "--from",
                                 "1850-06-01T10:00", "--to", "1850-06-01T13:00"});
  EXPECT_EQ(exported.status, 0) << exported.err;
  // The range 10:00 to 13:00 on that day holds only the noon item, so one item is exported and the
  // other two are skipped.
  EXPECT_TRUE(exported.out.starts_with("total 3, exported 1, failed 0, skipped 2")) << exported.out;
}

#ifndef _WIN32
// A store written by an earlier schema is upgraded where it lies, in one step through
// every later version, and lists the same items as before: its exceptions kept, each
// with the series' own fields, and its tables as a new store's.
TEST(StoreCommands, AStoreOfThePreviousSchemaIsUpgradedInPlace) {
  mirelo::test::ScopedEnvironment tz("TZ", "UTC");  // as the listing was made
  TempDir dir;
  const auto store = dir / "old.mirelo";
  // The fixture is copied first, because the upgrade rewrites the store where it lies and must not
  // touch the checked-in file.
  std::filesystem::copy_file(MIRELO_SOURCE_DIR "/tests/fixtures/store/schema2.mirelo", store);
  const auto listed =
      RunTool({"list", "--json", "--store", store.string(), "--folder", "Calendar"});
  ASSERT_EQ(listed.status, 0) << listed.err;
  // The listing is compared byte for byte with the expected file, so any change in how upgraded
  // items print fails here.
  EXPECT_EQ(listed.out, ReadFile(MIRELO_SOURCE_DIR "/tests/fixtures/store/schema2.expected.json"));

  mirelo::store::Database database(store);
  mirelo::store::Statement version(database, "PRAGMA user_version");
  ASSERT_TRUE(version.Step());
  // user_version is SQLite's per-file integer. After the upgrade it must equal the current
  // kSchemaVersion.
  EXPECT_EQ(version.Int(0), mirelo::store::kSchemaVersion);
  mirelo::store::Statement index(
      database, "SELECT group_concat(name, ',') FROM pragma_index_info('items_by_start')");
  ASSERT_TRUE(index.Step());
  EXPECT_EQ(index.Text(0), "folder_id,start_utc,end_utc,subject");

  mirelo::store::Statement exceptions(
      database,
      "SELECT count(*), count(subject) + count(location) + count(body) + count(reminder_set) + "
      "count(reminder_minutes) + count(busy_status) FROM recurrence_exceptions");
  ASSERT_TRUE(exceptions.Step());
  EXPECT_EQ(exceptions.Int(0), 10);
  // count(column) skips NULLs. A zero sum over ten exceptions means no exception holds a value of
  // its own in any of these columns, so each takes the series' fields.
  EXPECT_EQ(exceptions.Int(1), 0);
  // Builds one string of "table.column type notnull" for every table, ordered by table name and
  // column position. Two stores with the same tables and columns give equal strings.
  const auto tables = [](mirelo::store::Database& db) {
    mirelo::store::Statement columns(
        db,
        "SELECT group_concat(one, ',') FROM (SELECT m.name || '.' || c.name || ' ' || c.type || "
        "' ' || c.\"notnull\" AS one FROM sqlite_schema m, pragma_table_info(m.name) c WHERE "
        "m.type = 'table' ORDER BY m.name, c.cid)");
    return columns.Step() ? columns.Text(0) : std::string();
  };
  const auto fresh = dir / "new.mirelo";
  // A store freshly made by adding the sample is the reference layout the upgraded store must
  // match.
  ASSERT_EQ(RunTool({"add", "--json", SamplePath(), "--store", fresh.string()}).status, 0);
  mirelo::store::Database made(fresh);
  EXPECT_EQ(tables(database), tables(made));
}

// 02:30 on the night the clocks go forward does not exist: the item moves forward
// with the clocks and keeps its length, never back an hour.
TEST(StoreCommands, ATimeInTheSkippedHourMovesForward) {
  // In Europe/Berlin the clocks go from 02:00 to 03:00 on 2010-03-28, so no time from 02:00 to
  // 02:59 exists that day.
  mirelo::test::ScopedEnvironment tz("TZ", "Europe/Berlin");
  TempDir dir;
  const std::string store = (dir / "s.mirelo").string();
  const struct {
    const char* item;
    const char* listed;
  } cases[] = {
      {R"({"subject":"gap","start":"2010-03-28T02:30","end":"2010-03-28T03:30"})",
       R"("start":"2010-03-28T03:30:00","end":"2010-03-28T04:30:00")"},
      {R"({"subject":"gap","start":"2010-03-28T02:15"})",
       R"("start":"2010-03-28T03:15:00","end":"2010-03-28T03:45:00")"},
      {R"({"subject":"gap","start":"2010-03-28T01:30","end":"2010-03-28T02:30"})",
       R"("start":"2010-03-28T01:30:00","end":"2010-03-28T03:30:00")"},
  };
  // Traced cases: 02:30–03:30 becomes 03:30–04:30, keeping its hour. 02:15 with no end becomes
  // 03:15, and the default thirty minutes run to 03:45. A valid 01:30 start with end 02:30 keeps
  // its start while the end moves to 03:30, so the listed span grows to two hours.
  for (const auto& c : cases) {
    // The store is removed before each case, so the one "gap" item listed is the one just added.
    std::filesystem::remove(store);
    WriteFile(dir / "in.json", std::string("[") + c.item + "]");
    const auto added = RunTool({"add", "--json", (dir / "in.json").string(), "--store", store});
    ASSERT_EQ(added.status, 0) << added.err;
    const auto listed = RunTool({"list", "--json", "--store", store});
    EXPECT_NE(listed.out.find(c.listed), std::string::npos) << c.item << "\n" << listed.out;
  }
}
#endif

#ifndef _WIN32
// A file name on POSIX is bytes: one that is not UTF-8 names the same file when it
// is made and when it is read again.
TEST(StoreCommands, AStoreNameThatIsNotUtf8IsKeptAsItsBytes) {
  TempDir dir;
  // The name contains a byte that is not valid UTF-8 on its own. The tool must pass it to the file
  // system unchanged.
  const std::string store = (dir / "caf\xE9.mirelo").string();
  WriteFile(dir / "in.json", R"([{"subject":"a","start":"2010-03-04T09:30"}])");
  ASSERT_EQ(RunTool({"add", "--json", (dir / "in.json").string(), "--store", store}).status, 0);
  // exists is checked with the same bytes, so a name that was rewritten on the way would not be
  // found.
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(store)));
  const auto listed = RunTool({"list", "--store", store});
  EXPECT_EQ(listed.status, 0) << listed.err;
  EXPECT_EQ(std::count(listed.out.begin(), listed.out.end(), '\n'), 1) << listed.out;
  // No file name in the directory may contain this byte sequence. Its presence would mean the
  // store name was converted rather than kept as its bytes.
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    EXPECT_EQ(entry.path().filename().string().find("\xEF\xBF\xBD"), std::string::npos);
}
#endif

// An item that fails is not half written: the folder made for it goes with it.
TEST(StoreCommands, AFailedItemLeavesNoNewFolderBehind) {
  TempDir dir;
  const std::string store = (dir / "s.mirelo").string();
  // The weekly series starts Thursday 2010-03-04, so a deleted occurrence on Friday 2010-03-12
  // matches none and the item fails.
  WriteFile(dir / "in.json",
            R"([{"subject":"a","start":"2010-03-04T09:00:00","folder":"Calendar\\New",)"
            R"("recurrence":{"type":1,"exceptions":[{"originalDate":"2010-03-12T09:00:00",)"
            R"("deleted":true}]}}])");
  const auto outcome = RunTool({"add", "--json", (dir / "in.json").string(), "--store", store});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_NE(outcome.err.find("no occurrence"), std::string::npos) << outcome.err;
  const auto folders = RunTool({"folders", "--store", store});
  ASSERT_EQ(folders.status, 0) << folders.err;
  // The folder listing must not show New, so the folder made for the failed item was removed with
  // it.
  EXPECT_EQ(folders.out.find("New"), std::string::npos) << folders.out;
}

// The next item for that folder makes it again, and the items around the failed one
// stay, though the command writes its items in groups.
TEST(StoreCommands, AnItemAfterAFailedOneMakesItsFolderAgain) {
  TempDir dir;
  const std::string store = (dir / "s.mirelo").string();
  WriteFile(dir / "in.json",
            R"([{"subject":"before","start":"2010-03-01T09:00:00"},)"
            R"({"subject":"a","start":"2010-03-04T09:00:00","folder":"Calendar\\New",)"
            R"("recurrence":{"type":1,"exceptions":[{"originalDate":"2010-03-12T09:00:00",)"
            R"("deleted":true}]}},)"
            R"({"subject":"b","start":"2010-03-05T09:00:00","folder":"Calendar\\New"},)"
            R"({"subject":"c","start":"2010-03-06T09:00:00","folder":"Calendar\\New"}])");
  const auto outcome = RunTool({"add", "--json", (dir / "in.json").string(), "--store", store});
  EXPECT_EQ(outcome.status, 1);
  // Three of four items go in: before, b and c. Only the series with the stray exception fails,
  // and b must make Calendar\New again.
  EXPECT_EQ(outcome.out, "added 3 items, 1 failed\n");
  const auto listed = RunTool({"list", "--json", "--store", store, "--folder", "Calendar\\New"});
  ASSERT_EQ(listed.status, 0) << listed.err;
  EXPECT_NE(listed.out.find("\"b\""), std::string::npos) << listed.out;
  EXPECT_NE(listed.out.find("\"c\""), std::string::npos) << listed.out;
  const auto calendar = RunTool({"list", "--json", "--store", store});
  ASSERT_EQ(calendar.status, 0) << calendar.err;
  // The item before the failed one is still stored, so the failure did not undo the items written
  // alongside it.
  EXPECT_NE(calendar.out.find("\"before\""), std::string::npos) << calendar.out;
}

// A mistyped path must not read as an empty calendar: only commands that write make
// a store that is not there.
TEST(StoreCommands, ReadingCommandsRefuseAStoreThatIsNotThere) {
  TempDir dir;
  const std::string store = (dir / "typo.mirelo").string();
  const std::vector<std::vector<std::string>> reads = {
      {"list", "--store", store},
      {"list", "--json", "--store", store},
      {"list", "--occurrences", "--from", "2010-01-01", "--to", "2010-02-01", "--store", store},
      {"folders", "--store", store},
      {"export", "--out", dir.path().string(), "--store", store}};
  for (const auto& args : reads) {
    const auto outcome = RunTool(args);
    EXPECT_EQ(outcome.status, 1) << args[0];
    EXPECT_NE(outcome.err.find("there is no calendar store"), std::string::npos) << outcome.err;
    EXPECT_TRUE(outcome.out.empty()) << outcome.out;
    // A reading command must leave no file at the path, not even an empty store.
    EXPECT_FALSE(std::filesystem::exists(store)) << args[0];
  }
  WriteFile(dir / "none.json", "[]");
  // add with an empty array still creates the store, and after that list --json prints an empty
  // array.
  EXPECT_EQ(RunTool({"add", "--json", (dir / "none.json").string(), "--store", store}).status, 0);
  EXPECT_EQ(RunTool({"list", "--json", "--store", store}).out, "[]\n");
}

TEST(StoreCommands, AFileThatIsNotAStoreIsRefusedAndKept) {
  TempDir dir;
  WriteFile(dir / "notes.txt", "my notes");
  const auto outcome = RunTool({"list", "--store", (dir / "notes.txt").string()});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_NE(outcome.err.find("is not a Mirelo calendar store"), std::string::npos) << outcome.err;
  // The file's content is unchanged, so trying it as a store must not write to it.
  EXPECT_EQ(ReadFile(dir / "notes.txt"), "my notes");
}

TEST(StoreCommands, FoldersListsPathsWithTheirItemTypes) {
  TempDir dir;
  WriteFile(dir / "none.json", "[]");
  ASSERT_EQ(RunTool({"add", "--json", (dir / "none.json").string(), "--store",
                     (dir / "s.mirelo").string()})
                .status,
            0);
  const auto outcome = RunTool({"folders", "--store", (dir / "s.mirelo").string()});
  ASSERT_EQ(outcome.status, 0);
  // An empty add still makes a store with these folders. Each line is the folder's type, a tab,
  // then its path.
  EXPECT_NE(outcome.out.find("calendar\t\\\\Personal Folders\\Calendar\n"), std::string::npos);
  EXPECT_NE(outcome.out.find("mail\t\\\\Personal Folders\\Inbox\n"), std::string::npos);
  const auto notCalendar = RunTool(
      {"list", "--folder", "\\\\Personal Folders\\Inbox", "--store", (dir / "s.mirelo").string()});
  // The Inbox is listed as a mail folder, so asking list for it gives status 1.
  EXPECT_EQ(notCalendar.status, 1);
}

#ifndef _WIN32
TEST(StoreCommands, DefaultStoreIsMadeInTheUserDataFolderOnFirstUse) {
  TempDir dir;
  // With XDG_DATA_HOME set to the temporary directory, commands without --store use
  // mirelo/calendar.mirelo under it. The first add creates that file, and list then prints 26
  // lines for the 26 sample items.
  mirelo::test::ScopedEnvironment data("XDG_DATA_HOME", dir.path().string());
  EXPECT_EQ(RunTool({"add", "--json", SamplePath()}).status, 0);
  EXPECT_TRUE(std::filesystem::exists(dir / "mirelo" / "calendar.mirelo"));
  const auto listed = RunTool({"list"});
  EXPECT_EQ(std::count(listed.out.begin(), listed.out.end(), '\n'), 26);
}
#endif

}  // namespace

namespace {

// A weekly series with a deleted and a moved occurrence, listed occurrence by
// occurrence between two dates, together with a plain item.
TEST(StoreCommands, OccurrencesAreListedInOrderWithTheirExceptions) {
  TempDir dir;
  const std::string store = (dir / "s.mirelo").string();
  WriteFile(dir / "in.json", R"([
    {"subject":"Review","start":"2010-06-07T10:00:00","end":"2010-06-07T11:00:00",
     "recurrence":{"type":1,"noEnd":true,"exceptions":[
       {"originalDate":"2010-06-14T10:00:00","deleted":true},
       {"originalDate":"2010-06-21T10:00:00","start":"2010-06-22T11:00:00","end":"2010-06-22T12:30:00"}]}},
    {"subject":"Dentist","start":"2010-06-15T08:00:00"}])");
  ASSERT_EQ(RunTool({"add", "--json", (dir / "in.json").string(), "--store", store}).status, 0);

  const auto listed = RunTool({"list", "--occurrences", "--from", "2010-06-07T10:00", "--to",
                               "2010-07-05", "--store", store});
  ASSERT_EQ(listed.status, 0) << listed.err;
  // The first Review occurrence starts exactly at --from and is included. The one on 06-14 is
  // deleted. The one on 06-21 appears moved to 06-22 11:00–12:30 and so sorts after Dentist. 07-05
  // is listed even though --to is that bare date. Dentist has no end and gets thirty minutes.
  EXPECT_EQ(listed.out,
            "2010-06-07T10:00:00  2010-06-07T11:00:00  Review\n"
            "2010-06-15T08:00:00  2010-06-15T08:30:00  Dentist\n"
            "2010-06-22T11:00:00  2010-06-22T12:30:00  Review\n"
            "2010-06-28T10:00:00  2010-06-28T11:00:00  Review\n"
            "2010-07-05T10:00:00  2010-07-05T11:00:00  Review\n");

  // The exceptions come back in the JSON, which another store takes as it is.
  const auto json = RunTool({"list", "--json", "--store", store});
  // A moved occurrence lists deleted:false with its new start and end. A deleted one lists only
  // its original date and deleted:true.
  EXPECT_NE(json.out.find(R"("exceptions":[{"originalDate":"2010-06-14T10:00:00","deleted":true},)"
                          R"({"originalDate":"2010-06-21T10:00:00","deleted":false,)"
                          R"("start":"2010-06-22T11:00:00","end":"2010-06-22T12:30:00"}])"),
            std::string::npos)
      << json.out;

  // Each set is a usage error: --from without --to, a --to that is no date, --to before --from,
  // --from without --occurrences, and --json together with --occurrences.
  for (const std::vector<std::string>& bad :
       {std::vector<std::string>{"list", "--occurrences", "--from", "2010-06-07"},
        std::vector<std::string>{"list", "--occurrences", "--from", "2010-06-07", "--to", "June"},
        std::vector<std::string>{"list", "--occurrences", "--from", "2010-06-07", "--to",
                                 "2010-06-01"},
        std::vector<std::string>{"list", "--from", "2010-06-07", "--to", "2010-06-08"},
        std::vector<std::string>{"list", "--json", "--occurrences", "--from", "2010-06-07", "--to",
                                 "2010-06-08"}}) {
    std::vector<std::string> args = bad;
    // The store exists, so a missing store, which gives status 1, cannot be what these cases hit.
    args.insert(args.end(), {"--store", store});
    EXPECT_EQ(RunTool(args).status, 2) << bad.back();
  }
}

}  // namespace
