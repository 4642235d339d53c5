// The zone list as the registry holds it, driven through the native in-memory
// registry, so that the cases Windows installations differ in are all reachable.
#include "engine/core/time_zone_list.h"

#include <gtest/gtest.h>

#include "engine/core/time_zone_name.h"
#include "platform/registry_memory.h"
#include "platform/time_zone.h"
#include "platform/utf.h"
#include "tests/support/log_capture.h"

namespace {

using mirelo::FindTimezoneName;
using mirelo::GetAllTimezones;
using mirelo::GmtDisplayName;
using mirelo::TimeZoneEntry;
using mirelo::TimeZoneRule;
using mirelo::test::LogCapture;
using platform::RegistryKey;
using platform::RegistryRoot;

// Builds a zone record whose standard transition has day 5 and hour 3 and whose daylight
// transition has day 5 and hour 2. A month of 0 resets that whole transition to an empty one, so a
// zone without daylight time carries two empty transitions.
platform::ZoneInformation Tzi(int bias, int standardBias = 0, int daylightBias = 0,
                              uint16_t standardMonth = 0, uint16_t daylightMonth = 0) {
  platform::ZoneInformation zone;
  zone.bias = bias;
  zone.standardBias = standardBias;
  zone.daylightBias = daylightBias;
  zone.standardDate = {0, standardMonth, 0, 5, 3, 0, 0, 0};
  zone.daylightDate = {0, daylightMonth, 0, 5, 2, 0, 0, 0};
  if (standardMonth == 0) zone.standardDate = {};
  if (daylightMonth == 0) zone.daylightDate = {};
  return zone;
}

class TimeZoneListTest : public ::testing::Test {
 protected:
  // The in-memory registry keeps its contents between tests, so it is cleared before each one for
  // a clean start and after it so no zone leaks into the next.
  void SetUp() override { platform::registry_memory::Clear(); }
  void TearDown() override { platform::registry_memory::Clear(); }

  // A zone subkey with every value Windows writes; tests then take values away.
  RegistryKey AddZone(const std::u16string& key, const std::u16string& display,
                      const platform::ZoneInformation& tzi, std::optional<uint32_t> index = {}) {
    std::error_code error;
    // Each zone is a subkey named by key under kTimeZoneListPath in LocalMachine, and Std and Dlt
    // are derived from that name. The key is returned open for writing so a test can damage it
    // afterwards.
    auto zone = RegistryKey::Create(RegistryRoot::LocalMachine,
                                    std::u16string(platform::kTimeZoneListPath) + u"\\" + key,
                                    platform::kKeyWrite, error);
    zone.WriteString(u"Display", display);
    zone.WriteString(u"Std", key + u" Standard Time");
    zone.WriteString(u"Dlt", key + u" Daylight Time");
    zone.WriteBinary(u"TZI", platform::TziImage(tzi));
    if (index) zone.WriteDword(u"Index", *index);
    return zone;
  }

  // Display names as UTF-8, so a failed comparison prints readable text.
  static std::vector<std::string> Names(const std::vector<TimeZoneEntry>& entries) {
    std::vector<std::string> names;
    for (const auto& entry : entries) names.push_back(platform::ToUtf8(entry.displayName));
    return names;
  }
};

// Without Index values, zones sort by total bias from largest to smallest, west first, and equal
// biases sort by display name. That is why Amsterdam comes before Brussels: the sort follows the
// display text, not the key names or the order the zones were added. An index of -1 marks a zone
// without an Index value.
TEST_F(TimeZoneListTest, WithoutIndexValuesWestComesFirstThenByName) {
  AddZone(u"Tokyo", u"(UTC+09:00) Osaka, Sapporo, Tokyo", Tzi(-540));
  AddZone(u"Eastern", u"(UTC-05:00) Eastern Time", Tzi(300, 0, -60, 11, 3));
  AddZone(u"Romance", u"(UTC+01:00) Brussels, Paris", Tzi(-60, 0, -60, 10, 3));
  AddZone(u"W. Europe", u"(UTC+01:00) Amsterdam, Berlin", Tzi(-60, 0, -60, 10, 3));
  // The bias split over Bias and StandardBias counts by its sum.
  AddZone(u"Hawaiian", u"(UTC-10:00) Hawaii", Tzi(540, 60));

  std::vector<TimeZoneEntry> entries;
  ASSERT_EQ(GetAllTimezones(entries), 0);
  EXPECT_EQ(Names(entries),
            (std::vector<std::string>{
                "(UTC-10:00) Hawaii", "(UTC-05:00) Eastern Time", "(UTC+01:00) Amsterdam, Berlin",
                "(UTC+01:00) Brussels, Paris", "(UTC+09:00) Osaka, Sapporo, Tokyo"}));
  for (const auto& entry : entries) EXPECT_EQ(entry.index, -1);
  // The rule comes from "TZI" field by field.
  const TimeZoneRule& eastern = entries[1].rule;
  EXPECT_EQ(eastern.Bias, 300);
  EXPECT_EQ(eastern.DaylightBias, -60);
  EXPECT_EQ(eastern.StandardDate.month, 11);
  EXPECT_EQ(eastern.DaylightDate.month, 3);
  EXPECT_EQ(eastern.DaylightDate.hour, 2);
  EXPECT_EQ(eastern.StandardYear, 0);
}

// Zones with an Index sort by it in ascending order, whatever their bias or name. Zones without
// one follow, west first among themselves, so Hawaii (600) precedes Fiji (-720).
TEST_F(TimeZoneListTest, IndexValuesDecideAndZonesWithoutOneComeLast) {
  AddZone(u"A", u"(UTC+09:00) Tokyo", Tzi(-540), 235);
  AddZone(u"B", u"(UTC-10:00) Hawaii", Tzi(600));
  AddZone(u"C", u"(UTC+01:00) Berlin", Tzi(-60), 110);
  AddZone(u"D", u"(UTC-08:00) Pacific", Tzi(480), 4);
  AddZone(u"E", u"(UTC+12:00) Fiji", Tzi(-720));

  std::vector<TimeZoneEntry> entries;
  ASSERT_EQ(GetAllTimezones(entries), 0);
  EXPECT_EQ(Names(entries), (std::vector<std::string>{"(UTC-08:00) Pacific", "(UTC+01:00) Berlin",
                                                      "(UTC+09:00) Tokyo", "(UTC-10:00) Hawaii",
                                                      "(UTC+12:00) Fiji"}));
  EXPECT_EQ(entries[0].index, 4);
  EXPECT_EQ(entries[3].index, -1);
}

// Each missing or malformed value leaves its zone out and logs one warning naming the query and a
// status code, yet GetAllTimezones still returns 0. The TZI cases cover a value too short, one too
// long and one stored as a string, each with its own code.
TEST_F(TimeZoneListTest, IncompleteZonesAreSkippedWithAWarning) {
  AddZone(u"Good", u"(UTC+00:00) Good", Tzi(0));
  struct Case {
    std::u16string key;
    std::function<void(const RegistryKey&)> damage;
    const char* message;
    const char* code;
  };
  const Case cases[] = {
      {u"NoDisplay", [](const RegistryKey& k) { k.DeleteValue(u"Display"); },
       "RegQueryValueEx(Display)", "0x00000002"},
      {u"NoDlt", [](const RegistryKey& k) { k.DeleteValue(u"Dlt"); }, "RegQueryValueEx(Dlt)",
       "0x00000002"},
      // "Std" is never shown, yet a zone without it is left out.
      {u"NoStd", [](const RegistryKey& k) { k.DeleteValue(u"Std"); }, "RegQueryValueEx(Std)",
       "0x00000002"},
      {u"NoTzi", [](const RegistryKey& k) { k.DeleteValue(u"TZI"); }, "RegQueryValueEx(TZI)",
       "0x00000002"},
      {u"ShortTzi", [](const RegistryKey& k) { k.WriteBinary(u"TZI", std::string(43, '\0')); },
       "RegQueryValueEx(TZI)", "0x0000000D"},
      {u"LongTzi", [](const RegistryKey& k) { k.WriteBinary(u"TZI", std::string(48, '\0')); },
       "RegQueryValueEx(TZI)", "0x000000EA"},
      {u"TextTzi", [](const RegistryKey& k) { k.WriteString(u"TZI", u"44 bytes"); },
       "RegQueryValueEx(TZI)", "0x0000065E"},
  };
  // Every zone is first written whole, then damaged through the key AddZone returns.
  for (const auto& c : cases) c.damage(AddZone(c.key, c.key, Tzi(0)));
  // A damaged "Index" costs a warning, not the zone.
  AddZone(u"TextIndex", u"(UTC+00:00) Text index", Tzi(0)).WriteString(u"Index", u"7");

  LogCapture log;
  std::vector<TimeZoneEntry> entries;
  ASSERT_EQ(GetAllTimezones(entries), 0);
  EXPECT_EQ(Names(entries),
            (std::vector<std::string>{"(UTC+00:00) Good", "(UTC+00:00) Text index"}));
  EXPECT_EQ(entries[1].index, -1);

  const auto records = log.Records();
  // Exactly one record per damaged zone plus one for the text Index; the good zone logs nothing.
  ASSERT_EQ(records.size(), std::size(cases) + 1);
  for (const auto& c : cases) {
    const bool logged = std::any_of(records.begin(), records.end(), [&](const auto& record) {
      return record.text == c.message && record.code == c.code && record.level == "warning" &&
             record.source == "GetAllTimezones";
    });
    EXPECT_TRUE(logged) << c.message << " " << c.code;
  }
  EXPECT_TRUE(std::any_of(records.begin(), records.end(), [](const auto& record) {
    return record.text == "RegQueryValueEx(Index)" && record.code == "0x0000065E";
  }));
}

TEST_F(TimeZoneListTest, FindTimezoneNameTakesTheFirstSameRule) {
  AddZone(u"Romance", u"(UTC+01:00) Brussels, Paris", Tzi(-60, 0, -60, 10, 3));
  AddZone(u"W. Europe", u"(UTC+01:00) Amsterdam, Berlin", Tzi(-60, 0, -60, 10, 3));
  AddZone(u"GMT", u"(UTC+00:00) Dublin, London", Tzi(0, 0, -60, 10, 3));

  // Same zone with the bias split differently: still found, first in list order.
  TimeZoneRule rule = mirelo::RuleFromZoneInformation(Tzi(-120, 60, 0, 10, 3));
  std::u16string name = u"stale";
  // A match returns 0 and overwrites the name. Both European zones match this rule, and Amsterdam,
  // Berlin wins because the list sorts equal biases by display name. The London zone's bias
  // differs, so it never matches.
  EXPECT_EQ(FindTimezoneName(rule, name), 0);
  EXPECT_EQ(name, u"(UTC+01:00) Amsterdam, Berlin");

  // Changing only the daylight week breaks every match: the result is 1 and the stale name is
  // cleared to empty.
  rule.DaylightDate.day = 4;
  EXPECT_EQ(FindTimezoneName(rule, name), 1);
  EXPECT_EQ(name, u"");
}

// The name shows the standard-time offset, the negated sum of Bias and StandardBias, in hours and
// minutes. 240 plus 60 is 300, shown as -05:00; -765 is shown as +12:45; and 30 keeps its minus
// sign as -00:30.
TEST(TimeZoneName, GmtDisplayNameShowsTheStandardOffset) {
  struct Case {
    int bias, standardBias;
    const char16_t* expected;
  };
  const Case cases[] = {
      {300, 0, u"(GMT-05:00)"},  {0, 0, u"(GMT+00:00)"},    {-330, 0, u"(GMT+05:30)"},
      {240, 60, u"(GMT-05:00)"}, {-765, 0, u"(GMT+12:45)"}, {30, 0, u"(GMT-00:30)"},
      {-840, 0, u"(GMT+14:00)"},
  };
  for (const auto& c : cases) {
    TimeZoneRule rule;
    rule.Bias = c.bias;
    rule.StandardBias = c.standardBias;
    rule.DaylightBias = -60;  // never part of the name
    EXPECT_EQ(GmtDisplayName(rule), c.expected) << c.bias;
  }
}

}  // namespace
