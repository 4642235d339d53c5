// Zones named in calendar files without a definition: the rule found must be the one
// the system itself lists for that zone, natively (tzdata) and on Windows (the
// registry), whichever kind of name the file used.
#include "engine/core/known_time_zone.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "engine/core/system_time_zone.h"
#include "engine/core/time_zone_list.h"
#include "platform/utf.h"
#include "tests/support/environment.h"
#include "tests/support/temp_dir.h"
#ifndef _WIN32
#include "platform/registry_memory.h"
#endif

namespace {

using mirelo::KnownZoneRule;
using mirelo::TimeZoneEntry;
using mirelo::TimeZoneRule;

#ifdef _WIN32
constexpr bool kWindows = true;
#else
constexpr bool kWindows = false;
#endif

class KnownZoneTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() {
#ifndef _WIN32
    platform::registry_memory::Clear();
#endif
    mirelo::ForgetKnownZones();
  }

  // The system's list by key.
  static std::map<std::u16string, TimeZoneEntry> Listed() {
    std::vector<TimeZoneEntry> entries;
    EXPECT_EQ(mirelo::GetAllTimezones(entries), 0);
    std::map<std::u16string, TimeZoneEntry> byKey;
    for (const auto& entry : entries) byKey.emplace(entry.keyName, entry);
    return byKey;
  }
};

TEST_F(KnownZoneTest, EveryKindOfNameFindsTheZoneTheSystemLists) {
  struct Case {
    const char* name;
    const char* nativeKey;   // the zone natively, a name of tzdata's zone1970.tab
    const char* windowsKey;  // the zone in Windows' registry
  };
  const Case cases[] = {
      {"Europe/Berlin", "Europe/Berlin", "W. Europe Standard Time"},
      {"America/New_York", "America/New_York", "Eastern Standard Time"},
      {"Asia/Tokyo", "Asia/Tokyo", "Tokyo Standard Time"},
      {"W. Europe Standard Time", "Europe/Berlin", "W. Europe Standard Time"},
      {"Eastern Standard Time", "America/New_York", "Eastern Standard Time"},
      {"Tokyo Standard Time", "Asia/Tokyo", "Tokyo Standard Time"},
      {"eastern standard time", "America/New_York", "Eastern Standard Time"},
      // Links and old names: in tzdata but not in zone1970.tab, and on Windows only
      // through CLDR's alias lists.
      {"US/Eastern", "America/New_York", "Eastern Standard Time"},
      {"Europe/Amsterdam", "Europe/Brussels", "W. Europe Standard Time"},
      {"Asia/Calcutta", "Asia/Kolkata", "India Standard Time"},
      {"Asia/Kolkata", "Asia/Kolkata", "India Standard Time"},
      // A zone CLDR lists for a territory, not as its key's main zone.
      {"America/Toronto", "America/Toronto", "Eastern Standard Time"},
      // The display name as CLDR records it, whatever the system shows.
      {"(UTC+01:00) Amsterdam, Berlin, Bern, Rome, Stockholm, Vienna", "Europe/Berlin",
       "W. Europe Standard Time"},
      {"(UTC-05:00) Eastern Time (US & Canada)", "America/New_York", "Eastern Standard Time"},
  };
  const auto listed = Listed();
  for (const auto& c : cases) {
    const auto key = platform::FromUtf8(kWindows ? c.windowsKey : c.nativeKey);
    const auto entry = listed.find(key);
    ASSERT_NE(entry, listed.end()) << c.name << ": the system lists no " << platform::ToUtf8(key);
    const auto rule = KnownZoneRule(c.name);
    ASSERT_TRUE(rule.has_value()) << c.name;
    EXPECT_EQ(*rule, entry->second.rule) << c.name;
    // Asked again, the same answer.
    EXPECT_EQ(KnownZoneRule(c.name), rule) << c.name;
  }
}

TEST_F(KnownZoneTest, EveryListedZoneIsFoundByKeyAndByDisplayName) {
  const auto listed = Listed();
  ASSERT_FALSE(listed.empty());
  std::map<std::u16string, int> displayNames;
  for (const auto& [key, entry] : listed) ++displayNames[entry.displayName];
  for (const auto& [key, entry] : listed) {
    EXPECT_EQ(KnownZoneRule(platform::ToUtf8(key)), entry.rule) << platform::ToUtf8(key);
    // A display name two zones share cannot tell them apart.
    if (displayNames[entry.displayName] == 1) {
      EXPECT_EQ(KnownZoneRule(platform::ToUtf8(entry.displayName)), entry.rule)
          << platform::ToUtf8(entry.displayName);
    }
  }
}

TEST_F(KnownZoneTest, OtherNamesAreUnknown) {
  const char* const names[] = {"Nowhere/Unknown", "", "Standard Time", "Europe", "Europe/",
                               "/Europe/Berlin", "Europe/../Europe/Berlin",
                               // Files of tzdata that hold no zone.
                               "zone1970.tab", "tzdata.zi",
                               // A key's display name needs its whole text.
                               "(UTC+01:00) Amsterdam", "Timezone from vCal1.0"};
  for (const char* name : names) EXPECT_EQ(KnownZoneRule(name), std::nullopt) << name;
}

#ifndef _WIN32
// Natively an IANA name outside the list means tzdata's file of that name, the same
// file the system zone is read from when TZ names it.
TEST_F(KnownZoneTest, ZonesOutsideTheListAreReadAsTheSystemZoneWouldBe) {
  const char* const names[] = {"Europe/Amsterdam", "US/Eastern",    "Asia/Calcutta",
                               "US/Hawaii",        "Australia/ACT", "UTC"};
  for (const char* name : names) {
    mirelo::test::ScopedEnvironment tz("TZ", name);
    TimeZoneRule system;
    ASSERT_TRUE(mirelo::GetSystemTimezone(system)) << name;
    EXPECT_EQ(KnownZoneRule(name), system) << name;
  }
}

TEST_F(KnownZoneTest, ANameIsLookedUpOnce) {
  mirelo::test::TempDir tzdir;
  std::filesystem::copy_file("/usr/share/zoneinfo/Asia/Tokyo", tzdir / "Here");
  mirelo::test::WriteFile(tzdir / "zone1970.tab", "");
  mirelo::test::ScopedEnvironment zoneDirectory("TZDIR", tzdir.path().string());
  const auto first = KnownZoneRule("Here");
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->Bias, -540);
  std::filesystem::remove(tzdir / "Here");
  EXPECT_EQ(KnownZoneRule("Here"), first);
  mirelo::ForgetKnownZones();
  EXPECT_EQ(KnownZoneRule("Here"), std::nullopt);
}
#endif

}  // namespace
