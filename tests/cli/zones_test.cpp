/*
 * Runs the zones command and checks its two outputs. The plain command gives one line per time
 * zone: a signed offset, two spaces and a display name. zones --system gives a single line naming
 * the current zone. Off Windows, tests that depend on the listed zones first clear
 * platform::registry_memory. The TZ test sets TZ case by case with ScopedEnvironment, and cases
 * with a non-zero status must also print the fixed message.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "tests/support/environment.h"
#include "tests/support/run_tool.h"
#ifndef _WIN32
#include "platform/registry_memory.h"
#endif

namespace {

using mirelo::test::Lines;
using mirelo::test::RunTool;
using mirelo::test::ScopedEnvironment;

TEST(ZonesCommand, ListsZonesWithTheirStandardOffsetsWestFirst) {
#ifndef _WIN32
  platform::registry_memory::Clear();
#endif
  const auto outcome = RunTool({"zones"});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  const auto lines = Lines(outcome.out);
  ASSERT_FALSE(lines.empty());
  for (const auto& line : lines) {
    // "+05:30  (UTC+05:30) Asia/Kolkata"
    ASSERT_GE(line.size(), 9u) << line;
    EXPECT_TRUE(line[0] == '+' || line[0] == '-') << line;
    EXPECT_EQ(line.substr(3, 1), ":") << line;
    EXPECT_EQ(line.substr(6, 2), "  ") << line;
  }
#ifndef _WIN32
  // Without "Index" values the order is by offset, west first.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "+01:00  (UTC+01:00) Europe/Berlin"),
            lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "-03:30  (UTC-03:30) America/St_Johns"),
            lines.end());
  // Sorted west first, the list opens at an offset of -11 and closes at +14.
  EXPECT_EQ(lines.front().substr(0, 3), "-11");
  EXPECT_EQ(lines.back().substr(0, 3), "+14");
#endif
}

TEST(ZonesCommand, SystemPrintsTheSystemZonesName) {
  const auto outcome = RunTool({"zones", "--system"});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  ASSERT_EQ(Lines(outcome.out).size(), 1u) << outcome.out;
  EXPECT_FALSE(Lines(outcome.out)[0].empty());
  // A positional argument after zones is a usage error and gives status 2.
  EXPECT_EQ(RunTool({"zones", "extra"}).status, 2);
}

#ifndef _WIN32
TEST(ZonesCommand, SystemHonoursTz) {
  platform::registry_memory::Clear();
  struct Case {
    const char* tz;
    int status;
    const char* out;
  };
  // A leading colon and a full zoneinfo path both come out as the plain zone name. In
  // "<+0123>-1:23" the POSIX offset -1:23 means east of UTC, so it prints GMT+01:23. The second
  // rule's standard offset 1:23 prints GMT-01:23, with its daylight part not shown.
  const Case cases[] = {
      {"Asia/Kathmandu", 0, "(UTC+05:45) Asia/Kathmandu\n"},
      {"America/St_Johns", 0, "(UTC-03:30) America/St_Johns\n"},
      // Zones that share their rule with others listed before them keep their name.
      {"Europe/Berlin", 0, "(UTC+01:00) Europe/Berlin\n"},
      {":Europe/London", 0, "(UTC+00:00) Europe/London\n"},
      {"/usr/share/zoneinfo/America/New_York", 0, "(UTC-05:00) America/New_York\n"},
      {"Australia/Sydney", 0, "(UTC+10:00) Australia/Sydney\n"},
      // Rules no listed zone has are named by their offset.
      {"<+0123>-1:23", 0, "(GMT+01:23)\n"},
      {"<-0123>1:23<-0023>,M3.5.0,M10.5.0", 0, "(GMT-01:23)\n"},
      {"Asia/Jerusalem", 1, ""},
  };
  for (const auto& c : cases) {
    ScopedEnvironment tz("TZ", c.tz);
    const auto outcome = RunTool({"zones", "--system"});
    EXPECT_EQ(outcome.status, c.status) << c.tz;
    EXPECT_EQ(outcome.out, c.out) << c.tz;
    // Only failing cases are checked for the message, and for them out must be empty.
    if (c.status != 0) {
      EXPECT_NE(outcome.err.find("the system time zone cannot be read"), std::string::npos)
          << outcome.err;
    }
  }
}
#endif

}  // namespace
