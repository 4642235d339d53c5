// The native zone sources: POSIX TZ strings, TZif files and the zone table.
#include <gtest/gtest.h>

#include "platform/posix/posix_tz.h"
#include "platform/posix/tzif.h"
#include "platform/posix/zone_table.h"
#include "platform/time_zone.h"
#include "tests/support/temp_dir.h"

namespace {

using platform::ZoneInformation;
using platform::ZoneTransition;
using platform::posix::ParsePosixTz;
using platform::posix::ParseZoneTable;
using platform::posix::TzifFooter;

// Builds a transition in the weekday form of an M rule: day holds the rule's week number, 1 to 5,
// and dayOfWeek holds its weekday.
ZoneTransition At(int month, int week, int weekday, int hour, int minute = 0, int second = 0) {
  ZoneTransition t;
  t.month = static_cast<uint16_t>(month);
  t.day = static_cast<uint16_t>(week);
  t.dayOfWeek = static_cast<uint16_t>(weekday);
  t.hour = static_cast<uint16_t>(hour);
  t.minute = static_cast<uint16_t>(minute);
  t.second = static_cast<uint16_t>(second);
  return t;
}

// Offsets are minutes to add to local time to get UTC: bias -60 is one hour east, and in daylight
// time bias plus daylightBias applies.
ZoneInformation Zone(int bias, int daylightBias = 0, ZoneTransition standard = {},
                     ZoneTransition daylight = {}) {
  ZoneInformation zone;
  zone.bias = bias;
  zone.daylightBias = daylightBias;
  zone.standardDate = standard;
  zone.daylightDate = daylight;
  return zone;
}

TEST(PosixTz, RulesWindowsCanHoldMapOneToOne) {
  struct Case {
    const char* text;
    ZoneInformation rule;
    const char* standardName;
    const char* daylightName;
  };
  // POSIX offsets already count hours west, so EST5 gives 300 and NST3:30 gives 210. A rule
  // without /time starts at 2:00, and a daylight name without an offset is one hour ahead (-60).
  // An explicit offset gives the difference: <+11>-11 against -10:30 is -30. standardDate is the
  // second rule and daylightDate is the first.
  const Case cases[] = {
      {"CET-1CEST,M3.5.0,M10.5.0/3", Zone(-60, -60, At(10, 5, 0, 3), At(3, 5, 0, 2)), "CET",
       "CEST"},
      {"EST5EDT,M3.2.0,M11.1.0", Zone(300, -60, At(11, 1, 0, 2), At(3, 2, 0, 2)), "EST", "EDT"},
      {"NST3:30NDT,M3.2.0,M11.1.0", Zone(210, -60, At(11, 1, 0, 2), At(3, 2, 0, 2)), "NST", "NDT"},
      {"AEST-10AEDT,M10.1.0,M4.1.0/3", Zone(-600, -60, At(4, 1, 0, 3), At(10, 1, 0, 2)), "AEST",
       "AEDT"},
      // Half an hour of daylight saving, and two hours.
      {"<+1030>-10:30<+11>-11,M10.1.0,M4.1.0", Zone(-630, -30, At(4, 1, 0, 2), At(10, 1, 0, 2)),
       "+1030", "+11"},
      {"<+00>0<+02>-2,M3.5.0/1,M10.5.0/3", Zone(0, -120, At(10, 5, 0, 3), At(3, 5, 0, 1)), "+00",
       "+02"},
      // Ireland: standard time in summer, "daylight" time in winter, one hour back.
      {"IST-1GMT0,M10.5.0,M3.5.0/1", Zone(-60, 60, At(3, 5, 0, 1), At(10, 5, 0, 2)), "IST", "GMT"},
      {"<+1245>-12:45<+1345>,M9.5.0/2:45,M4.1.0/3:45",
       Zone(-765, -60, At(4, 1, 0, 3, 45), At(9, 5, 0, 2, 45)), "+1245", "+1345"},
      {"CST5CDT,M3.2.0/0,M11.1.0/1", Zone(300, -60, At(11, 1, 0, 1), At(3, 2, 0, 0)), "CST", "CDT"},
      {"<-03>3", Zone(180), "-03", ""},
      {"UTC0", Zone(0), "UTC", ""},
      {"JST-9", Zone(-540), "JST", ""},
      {"HST+10", Zone(600), "HST", ""},
      {"XXX-1:00:00YYY,M1.1.1/23:59:59,M12.5.6/0:00:01",
       Zone(-60, -60, At(12, 5, 6, 0, 0, 1), At(1, 1, 1, 23, 59, 59)), "XXX", "YYY"},
  };
  for (const auto& c : cases) {
    std::string problem;
    const auto zone = ParsePosixTz(c.text, &problem);
    ASSERT_TRUE(zone.has_value()) << c.text << ": " << problem;
    EXPECT_EQ(zone->rule, c.rule) << c.text;
    EXPECT_EQ(zone->standardName, c.standardName) << c.text;
    EXPECT_EQ(zone->daylightName, c.daylightName) << c.text;
  }
}

TEST(PosixTz, FormsWindowsCannotHoldAreRefusedWithAReason) {
  // Refused forms include a transition hour outside 0 to 23, J-numbered days, daylight time with
  // no rule and an offset with seconds. The rest are malformed or out of range.
  const char* refused[] = {
      "IST-2IDT,M3.4.4/26,M10.5.0",       // after midnight of the weekday
      "<-02>2<-01>,M3.5.0/-1,M10.5.0/0",  // before midnight of the weekday
      "<-04>4<-03>,M9.1.6/24,M4.1.6/24",  // 24:00
      "EST5EDT,0/0,J365/25",              // all year daylight time by day numbers
      "EST5EDT,J60,J300",                 // Julian days
      "EST5EDT",                          // daylight time without a rule
      "LMT-0:53:28",                      // seconds in the offset
      "",
      "C-1",
      "CET",
      "CET-25",
      "CET-1CEST,M13.1.0,M10.5.0",
      "CET-1CEST,M3.6.0,M10.5.0",
      "CET-1CEST,M3.5.7,M10.5.0",
      "CET-1CEST,M3.5.0",
      "CET-1CEST,M3.5.0,M10.5.0/3 trailing",
      "<+03",
      "<+0 3>-3",
      "CET-1:60",
      "Europe/Berlin",
      "CET-1CEST,M3.5.0,M10.5.0/99999999",
  };
  // Every refusal must also explain itself, so an empty problem fails the case.
  for (const char* text : refused) {
    std::string problem;
    EXPECT_FALSE(ParsePosixTz(text, &problem).has_value()) << text;
    EXPECT_FALSE(problem.empty()) << text;
  }
}

// A TZif file of the given version with one local time type and the given footer.
std::string Tzif(char version, const std::string& footer) {
  // The header is TZif, one version byte and fifteen zero bytes, followed by six counts. The shift
  // loop writes each count as four bytes, most significant byte first.
  auto header = [&](char v) {
    std::string h = "TZif";
    h += v;
    h += std::string(15, '\0');
    const uint32_t counts[6] = {0, 0, 0, 0, 1, 4};  // isut, isstd, leap, time, type, char
    for (uint32_t count : counts)
      for (int shift = 24; shift >= 0; shift -= 8) h += static_cast<char>((count >> shift) & 0xFF);
    return h;
  };
  // One local time type record of six bytes, then "CET" with its terminator as four characters,
  // which matches the counts 1 and 4; there are no transition times or leap records.
  const std::string data = std::string("\0\0\x0e\x10\0\0", 6) + std::string("CET", 4);
  std::string file = header(version) + data;
  // A version-1 file ends after its single data block. Later versions repeat the header and data,
  // then add the footer between newlines.
  if (version == '\0') return file;
  return file + header(version) + data + "\n" + footer + "\n";
}

TEST(Tzif, FooterOfAWellFormedFile) {
  std::string problem;
  EXPECT_EQ(TzifFooter(Tzif('2', "CET-1CEST,M3.5.0,M10.5.0/3"), &problem),
            "CET-1CEST,M3.5.0,M10.5.0/3")
      << problem;
  EXPECT_EQ(TzifFooter(Tzif('4', "UTC0"), &problem), "UTC0") << problem;
  // Reads the system zone file, so this case needs the zoneinfo database installed.
  const auto real = mirelo::test::ReadFile("/usr/share/zoneinfo/Europe/Berlin");
  EXPECT_EQ(TzifFooter(real, &problem), "CET-1CEST,M3.5.0,M10.5.0/3") << problem;
}

TEST(Tzif, DamagedFilesAreRefusedAtEveryLength) {
  const std::string good = Tzif('2', "CET-1CEST,M3.5.0,M10.5.0/3");
  // Every cut short of the footer's last newline fails cleanly (the sanitizers watch
  // the reads).
  for (size_t length = 0; length + 1 < good.size(); ++length) {
    std::string problem;
    // Prefixes from empty to two bytes short of the whole file are tried, which covers cuts in the
    // header, both data blocks and the footer.
    EXPECT_FALSE(TzifFooter(good.substr(0, length), &problem).has_value()) << length;
  }
  std::string problem;
  // A version-1 file has no footer at all, and the problem must name the version.
  EXPECT_FALSE(TzifFooter(Tzif('\0', ""), &problem).has_value());
  EXPECT_NE(problem.find("version 1"), std::string::npos);
  EXPECT_FALSE(TzifFooter(Tzif('2', ""), &problem).has_value());
  // Counts far beyond the file are caught, not followed.
  std::string huge = good;
  // The magic (4), version (1) and reserved bytes (15) put the counts at offset 20, so bytes 32 to
  // 35 are the fourth count, the transition count, now 0xFFFFFFFF.
  for (size_t i = 32; i < 36; ++i) huge[i] = '\xff';
  EXPECT_FALSE(TzifFooter(huge, &problem).has_value());
  std::string noMagic = good;
  noMagic[0] = 'X';
  EXPECT_FALSE(TzifFooter(noMagic, &problem).has_value());
}

TEST(ZoneTable, NamesInTableOrderAndNothingUnsafe) {
  // Comments, blank lines and lines with fewer than three tab-separated fields are skipped, and a
  // CRLF ending is trimmed. Names that climb with .., start at /, or hold a space are dropped.
  const std::string table =
      "# comment\n"
      "DE,DK,NO,SE,SJ\t+5230+01322\tEurope/Berlin\tmost of Germany\r\n"
      "\n"
      "US\t+404251-0740023\tAmerica/New_York\tEastern (most areas)\n"
      "XX\t+00+00\t../../etc/passwd\n"
      "XX\t+00+00\t/etc/passwd\n"
      "XX\t+00+00\tBad Name\n"
      "XX\tonly two fields\n"
      "AU\t-3352+15113\tAustralia/Sydney";
  EXPECT_EQ(ParseZoneTable(table),
            (std::vector<std::string>{"Europe/Berlin", "America/New_York", "Australia/Sydney"}));
}

}  // namespace
