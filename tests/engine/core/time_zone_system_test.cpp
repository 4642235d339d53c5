// The zone list and the system zone as this machine gives them: the registry on
// Windows (Wine's list under Wine), tzdata natively.
#include <gtest/gtest.h>

#include "engine/core/system_time_zone.h"
#include "engine/core/time_zone_conversion.h"
#include "engine/core/time_zone_list.h"
#include "engine/core/time_zone_name.h"
#ifndef _WIN32
#include "platform/registry_memory.h"
#endif

namespace {

using mirelo::TimeZoneEntry;
using mirelo::TimeZoneRule;

TEST(SystemTimeZones, TheListIsReadableAndInItsOrder) {
#ifndef _WIN32
  platform::registry_memory::Clear();
#endif
  std::vector<TimeZoneEntry> entries;
  ASSERT_EQ(mirelo::GetAllTimezones(entries), 0);
  ASSERT_FALSE(entries.empty());
  for (size_t i = 1; i < entries.size(); ++i) {
    const auto& a = entries[i - 1];
    const auto& b = entries[i];
    if (a.index != -1 || b.index != -1) {
      EXPECT_LE(static_cast<uint32_t>(a.index), static_cast<uint32_t>(b.index)) << i;
    } else {
      EXPECT_GE(mirelo::StandardOffsetMinutes(a.rule), mirelo::StandardOffsetMinutes(b.rule)) << i;
    }
  }
  for (const auto& entry : entries) {
    EXPECT_FALSE(entry.displayName.empty());
    // Every offered zone converts: a zone with daylight time has a valid start.
    if (mirelo::HasDaylightTime(entry.rule) && entry.rule.StandardDate.month != 0) {
      EXPECT_TRUE(mirelo::TransitionDate(2024, entry.rule.DaylightDate).has_value());
      EXPECT_TRUE(mirelo::TransitionDate(2024, entry.rule.StandardDate).has_value());
    }
  }
}

TEST(SystemTimeZones, TheSystemZoneIsReadableAndNamed) {
  TimeZoneRule system;
  ASSERT_TRUE(mirelo::GetSystemTimezone(system));
  EXPECT_EQ(system.StandardYear, 0);
  EXPECT_EQ(system.DaylightYear, 0);
  EXPECT_TRUE(mirelo::IsSystemTimezone(system));
  std::u16string name;
  const int found = mirelo::FindTimezoneName(system, name);
  EXPECT_TRUE(found == 0 || found == 1) << found;
  EXPECT_EQ(name.empty(), found != 0);
  // The two system conversions undo each other away from any transition.
  const mirelo::OleDate noon = *mirelo::MakeOleDate(2024, 1, 15, 12);
  EXPECT_EQ(mirelo::UtcToLocalSystem(mirelo::LocalToUtcSystem(noon)), noon);
}

}  // namespace
