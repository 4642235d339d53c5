// Natively the zones come from tzdata: the list from zone1970.tab, the system zone
// from TZ or /etc/localtime, and the rules must convert as the C library does.
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <map>

#include "engine/core/ole_date.h"
#include "engine/core/system_time_zone.h"
#include "engine/core/time_zone_conversion.h"
#include "engine/core/time_zone_list.h"
#include "engine/core/time_zone_name.h"
#include "platform/registry_memory.h"
#include "platform/utf.h"
#include "tests/support/environment.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

using mirelo::GetAllTimezones;
using mirelo::GetSystemTimezone;
using mirelo::OleDate;
using mirelo::TimeZoneEntry;
using mirelo::TimeZoneRule;
using mirelo::test::LogCapture;
using mirelo::test::ScopedEnvironment;
using mirelo::test::TempDir;
using mirelo::test::WriteFile;

// A TZif version 2 file with one local time type and the given footer.
std::string Tzif(const std::string& footer) {
  // Builds the 44-byte header: magic and version, 15 reserved bytes, then six counts of four
  // big-endian bytes each. The last two counts declare one local time type and four bytes of
  // abbreviation text.
  auto header = [] {
    std::string h = std::string("TZif2") + std::string(15, '\0');
    const uint32_t counts[6] = {0, 0, 0, 0, 1, 4};
    for (uint32_t count : counts)
      for (int shift = 24; shift >= 0; shift -= 8) h += static_cast<char>((count >> shift) & 0xFF);
    return h;
  };
  // Six zero bytes form the single type (offset 0, no daylight, abbreviation at index 0), followed
  // by "UTC" with its NUL, as the counts declare.
  const std::string data = std::string(6, '\0') + std::string("UTC", 4);
  // The version 2 part repeats the header and the data after the version 1 block. The footer
  // between newlines is the only part that differs between the zones built here.
  return header() + data + header() + data + "\n" + footer + "\n";
}

// Returns the first entry whose display name matches exactly, or null.
const TimeZoneEntry* Find(const std::vector<TimeZoneEntry>& entries, const std::u16string& name) {
  for (const auto& entry : entries)
    if (entry.displayName == name) return &entry;
  return nullptr;
}

class TzdataTest : public ::testing::Test {
 protected:
  // The log names RegOpenKeyEx, so the list is read through the in-memory registry. Clearing it
  // before and after each test lets every test start from the TZDIR and TZ it sets itself.
  void SetUp() override { platform::registry_memory::Clear(); }
  void TearDown() override { platform::registry_memory::Clear(); }
};

TEST_F(TzdataTest, ZonesOfTheTableBecomeEntriesAndTheRestIsNamedInTheLog) {
  TempDir tzdir;
  std::filesystem::create_directories(tzdir / "Test");
  // Standard time is one hour east of UTC. Daylight time runs from the last Sunday of March at the
  // default 02:00 to the last Sunday of October at 03:00. That yields the expected dates
  // {0,3,0,5,2,...} and {0,10,0,5,3,...}, with week 5 standing for the last.
  WriteFile(tzdir / "Test/Berlin", Tzif("CET-1CEST,M3.5.0,M10.5.0/3"));
  WriteFile(tzdir / "Test/Kolkata", Tzif("IST-5:30"));
  // Daylight time starts at hour 26, past the end of its day, so this zone becomes no entry and is
  // logged as "outside its day".
  WriteFile(tzdir / "Test/Jerusalem", Tzif("IST-2IDT,M3.4.4/26,M10.5.0"));
  // The first 54 bytes are one header and one data block, so the file stops before the version 2
  // part and has no footer.
  WriteFile(tzdir / "Test/Old", Tzif("").substr(0, 54));
  // Zones are read in table order, and Test/Missing has no file. Only Berlin and Kolkata become
  // entries, and each of the other three gives one warning, in table order.
  WriteFile(tzdir / "zone1970.tab",
            "#codes\tcoordinates\tTZ\tcomments\n"
            "DE\t+5230+01322\tTest/Berlin\tmost of Germany\n"
            "IL\t+314650+0351326\tTest/Jerusalem\n"
            "XX\t+00+00\tTest/Old\n"
            "XX\t+00+00\tTest/Missing\n"
            "IN\t+2232+08822\tTest/Kolkata\n");
  ScopedEnvironment zoneDirectory("TZDIR", tzdir.path().string());
  LogCapture log;

  std::vector<TimeZoneEntry> entries;
  ASSERT_EQ(GetAllTimezones(entries), 0);
  // The list runs west to east, so Berlin at -60 minutes comes before Kolkata at -330.
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].displayName, u"(UTC+01:00) Test/Berlin");
  EXPECT_EQ(entries[1].displayName, u"(UTC+05:30) Test/Kolkata");
  EXPECT_EQ(entries[0].index, -1);
  EXPECT_EQ(entries[0].rule.Bias, -60);
  EXPECT_EQ(entries[0].rule.DaylightBias, -60);
  EXPECT_EQ(entries[0].rule.StandardDate, (mirelo::SystemTime{0, 10, 0, 5, 3, 0, 0, 0}));
  EXPECT_EQ(entries[0].rule.DaylightDate, (mirelo::SystemTime{0, 3, 0, 5, 2, 0, 0, 0}));
  EXPECT_EQ(entries[1].rule.Bias, -330);
  EXPECT_EQ(entries[1].rule.DaylightDate.month, 0);

  const auto records = log.Records();
  ASSERT_EQ(records.size(), 3u);
  for (const auto& record : records) {
    EXPECT_EQ(record.level, "warning");
    EXPECT_EQ(record.source, "GetAllTimezones");
  }
  EXPECT_NE(records[0].text.find("Test/Jerusalem"), std::string::npos) << records[0].text;
  EXPECT_NE(records[0].text.find("outside its day"), std::string::npos) << records[0].text;
  EXPECT_NE(records[1].text.find("Test/Old"), std::string::npos) << records[1].text;
  EXPECT_NE(records[2].text.find("Test/Missing"), std::string::npos) << records[2].text;
}

TEST_F(TzdataTest, NoZoneTableMeansNoList) {
  TempDir empty;
  ScopedEnvironment zoneDirectory("TZDIR", empty.path().string());
  LogCapture log;
  std::vector<TimeZoneEntry> entries{TimeZoneEntry{}};
  // Without zone1970.tab the call returns 2 and empties the vector, even of its earlier entry, and
  // the error record carries the same code. FindTimezoneName fails as well and clears the name it
  // was given.
  EXPECT_EQ(GetAllTimezones(entries), 2);
  EXPECT_TRUE(entries.empty());
  const auto records = log.Records();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1].level, "error");
  EXPECT_EQ(records[1].text, "RegOpenKeyEx");
  EXPECT_EQ(records[1].code, "0x00000002");
  std::u16string name = u"stale";
  EXPECT_EQ(mirelo::FindTimezoneName(TimeZoneRule{}, name), 2);
  EXPECT_EQ(name, u"");
}

TEST_F(TzdataTest, TheInstalledListIsOrderedWestToEast) {
  // With TZDIR unset, the installed tzdata is used. The loop below also requires zones with equal
  // offsets to be ordered by display name.
  ScopedEnvironment zoneDirectory("TZDIR", std::nullopt);
  std::vector<TimeZoneEntry> entries;
  ASSERT_EQ(GetAllTimezones(entries), 0);
  ASSERT_GT(entries.size(), 250u);
  for (size_t i = 1; i < entries.size(); ++i) {
    const int64_t before = mirelo::StandardOffsetMinutes(entries[i - 1].rule);
    const int64_t after = mirelo::StandardOffsetMinutes(entries[i].rule);
    EXPECT_GE(before, after) << i;
    if (before == after) {
      EXPECT_LT(platform::ToUtf8(entries[i - 1].displayName),
                platform::ToUtf8(entries[i].displayName));
    }
  }
  const auto* berlin = Find(entries, u"(UTC+01:00) Europe/Berlin");
  ASSERT_NE(berlin, nullptr);
  EXPECT_EQ(berlin->rule.DaylightDate.month, 3);
  ASSERT_NE(Find(entries, u"(UTC-03:30) America/St_Johns"), nullptr);
  ASSERT_NE(Find(entries, u"(UTC+05:45) Asia/Kathmandu"), nullptr);
  // A zone whose rule no Windows record can hold is not offered at all.
  EXPECT_EQ(Find(entries, u"(UTC+02:00) Asia/Jerusalem"), nullptr);
}

TEST_F(TzdataTest, SystemZoneFollowsTz) {
  TempDir dir;
  WriteFile(dir / "Custom", Tzif("<+0330>-3:30"));
  struct Case {
    std::optional<std::string> tz;
    bool readable;
    int32_t bias;
    uint16_t daylightMonth;
  };
  // TZ may be a zone name with or without a leading colon, an absolute file path, or a POSIX rule.
  // Bias is in minutes west of UTC, so New York is 300 and the custom +03:30 file is -210. The
  // last four entries must fail.
  const Case cases[] = {
      {"Europe/Berlin", true, -60, 3},
      {":America/New_York", true, 300, 3},
      {"/usr/share/zoneinfo/Australia/Sydney", true, -600, 10},
      {(dir / "Custom").string(), true, -210, 0},
      {"CET-1CEST,M3.5.0,M10.5.0/3", true, -60, 3},
      {"<-03>3", true, 180, 0},
      {"", true, 0, 0},  // the C library's UTC
      {"Asia/Jerusalem", false, 0, 0},
      {"Nowhere/Zone", false, 0, 0},
      {":Nowhere/Zone", false, 0, 0},
      {"../../../../etc/passwd", false, 0, 0},
  };
  for (const auto& c : cases) {
    ScopedEnvironment tz("TZ", c.tz);
    TimeZoneRule rule;
    // Bias is preset so that a call leaving the rule untouched is caught. A failing call must
    // reset the whole rule to its default.
    rule.Bias = 12345;
    EXPECT_EQ(GetSystemTimezone(rule), c.readable) << *c.tz;
    EXPECT_EQ(rule.Bias, c.bias) << *c.tz;
    EXPECT_EQ(rule.DaylightDate.month, c.daylightMonth) << *c.tz;
    if (!c.readable) {
      EXPECT_EQ(rule, TimeZoneRule{}) << *c.tz;
    }
  }
}

TEST_F(TzdataTest, SystemConversionsAndComparison) {
  const OleDate summerNoon = *mirelo::MakeOleDate(2024, 7, 1, 12);
  {
    ScopedEnvironment tz("TZ", "Europe/Berlin");
    // Berlin is two hours ahead of UTC in July, so local noon is 10:00 UTC and UTC noon is 14:00
    // local.
    EXPECT_EQ(mirelo::LocalToUtcSystem(summerNoon), *mirelo::MakeOleDate(2024, 7, 1, 10));
    EXPECT_EQ(mirelo::UtcToLocalSystem(summerNoon), *mirelo::MakeOleDate(2024, 7, 1, 14));
    TimeZoneRule berlin;
    ASSERT_TRUE(GetSystemTimezone(berlin));
    EXPECT_TRUE(mirelo::IsSystemTimezone(berlin));
    // The split rule keeps the totals (-120+60 = -60 standard, -120+0 = -120 daylight), so it
    // still counts as the system zone.
    berlin.Bias = -120, berlin.StandardBias = 60, berlin.DaylightBias = 0;
    EXPECT_TRUE(mirelo::IsSystemTimezone(berlin));
    EXPECT_FALSE(mirelo::IsSystemTimezone(TimeZoneRule{}));
  }
  {
    // An unreadable system zone changes no date and matches no rule, not even UTC's.
    ScopedEnvironment tz("TZ", "Asia/Jerusalem");
    EXPECT_EQ(mirelo::LocalToUtcSystem(summerNoon), summerNoon);
    EXPECT_EQ(mirelo::UtcToLocalSystem(summerNoon), summerNoon);
    EXPECT_FALSE(mirelo::IsSystemTimezone(TimeZoneRule{}));
  }
}

// For every half hour of a year (Lord Howe shifts by half an hour, so that is the
// step at which every local time shown twice is seen twice), our conversions under the rule built
// from a zone's tzdata file agree with the C library's own (localtime_r, mktime) for that zone.
class CLibraryZone {
 public:
  // Setting TZ alone is not enough: tzset makes localtime_r and mktime take up the new value.
  explicit CLibraryZone(const std::string& zone) {
    tz_.emplace("TZ", zone);
    tzset();
  }
  // TZ is restored first and tzset is called after it, so the C library goes back to the earlier
  // zone. In the reverse order it would stay in the test's zone.
  ~CLibraryZone() {
    tz_.reset();
    tzset();
  }

 private:
  std::optional<ScopedEnvironment> tz_;
};

// Seconds from the OLE epoch to the Unix epoch; subtracting this turns an OLE second count into a
// time_t.
constexpr int64_t kUnixEpochOleSeconds = mirelo::kUnixEpochOleDays * 86400;

// A date that MakeOleDate rejects becomes NaN, which is unequal to every date and so shows up as a
// mismatch.
OleDate FromTm(const std::tm& tm) {
  return mirelo::MakeOleDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                             tm.tm_sec)
      .value_or(std::nan(""));
}

TEST_F(TzdataTest, ConversionsAgreeWithTheCLibraryForEveryHourOfAYear) {
  const char* zones[] = {
      "Europe/Berlin",      "Europe/London",     "Europe/Dublin",       "Europe/Chisinau",
      "America/New_York",   "America/St_Johns",  "America/Havana",      "America/Los_Angeles",
      "America/Sao_Paulo",  "Australia/Sydney",  "Australia/Lord_Howe", "Pacific/Auckland",
      "Pacific/Chatham",    "Asia/Kolkata",      "Asia/Kathmandu",      "Antarctica/Troll",
      "Pacific/Kiritimati", "Pacific/Pago_Pago",
  };
  const int64_t yearStart = *mirelo::OleDateToSeconds(*mirelo::MakeOleDate(2026, 1, 1));
  const int64_t yearEnd = *mirelo::OleDateToSeconds(*mirelo::MakeOleDate(2027, 1, 1));
  for (const char* zone : zones) {
    SCOPED_TRACE(zone);
    CLibraryZone cLibrary(zone);
    TimeZoneRule rule;
    ASSERT_TRUE(GetSystemTimezone(rule));

    int mismatches = 0;
    // Only the first five mismatches of a zone are reported, so one broken zone does not flood the
    // output. The final check still counts all of them.
    auto mismatch = [&](const std::string& what) {
      if (++mismatches <= 5) ADD_FAILURE() << what;
    };
    // Each local time and the UTC moments that show it.
    std::map<int64_t, std::vector<int64_t>> shownAt;
    for (int64_t utc = yearStart; utc < yearEnd; utc += 1800) {
      const std::time_t unix = static_cast<std::time_t>(utc - kUnixEpochOleSeconds);
      std::tm tm{};
      ASSERT_NE(localtime_r(&unix, &tm), nullptr);
      const OleDate local = FromTm(tm);
      const OleDate ours = mirelo::UtcToLocal(rule, mirelo::OleDateFromSeconds(utc));
      if (ours != local) mismatch("UtcToLocal at UTC second " + std::to_string(utc));
      // UTC moments are visited in rising order, so each vector is ascending and its front is the
      // earliest moment that shows that local time. Local times skipped by a forward shift get no
      // entry and are not checked.
      shownAt[*mirelo::OleDateToSeconds(local)].push_back(utc);
    }
    for (const auto& [local, moments] : shownAt) {
      const int64_t ours =
          *mirelo::OleDateToSeconds(mirelo::LocalToUtc(rule, mirelo::OleDateFromSeconds(local)));
      // Of a local time shown twice, the first (daylight) moment is meant.
      if (ours != moments.front()) mismatch("LocalToUtc at local second " + std::to_string(local));
      // mktime is compared only for local times shown once, because with tm_isdst = -1 its choice
      // between two moments of a repeated time is not fixed.
      if (moments.size() == 1) {
        const auto parts = *mirelo::SplitOleDate(mirelo::OleDateFromSeconds(local));
        std::tm tm{};
        tm.tm_year = parts.year - 1900;
        tm.tm_mon = parts.month - 1;
        tm.tm_mday = parts.day;
        tm.tm_hour = parts.hour;
        tm.tm_min = parts.minute;
        tm.tm_sec = parts.second;
        tm.tm_isdst = -1;
        if (static_cast<int64_t>(mktime(&tm)) + kUnixEpochOleSeconds != ours)
          mismatch("mktime at local second " + std::to_string(local));
      }
    }
    EXPECT_EQ(mismatches, 0);
  }
}

}  // namespace
