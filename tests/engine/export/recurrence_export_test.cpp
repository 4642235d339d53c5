#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/calendar_date_text.h"
#include "engine/core/lumo_char_converter.h"
#include "engine/core/system_time_zone.h"
#include "engine/core/time_zone_conversion.h"
#include "engine/core/time_zone_name.h"
#include "engine/export/event_writer.h"
#include "engine/export/time_zone_writer.h"
#include "engine/export/vcal_export.h"
#include "platform/path_text.h"
#include "platform/registry.h"
#include "platform/utf.h"
#include "tests/engine/export/export_test_store.h"
#include "tests/support/environment.h"
#include "tests/support/log_capture.h"
#include "tests/support/scripted_run.h"
#include "tests/support/zone_rules.h"

namespace {

using mirelo::AddMinutes;
using mirelo::SystemTime;
using mirelo::TimeZoneRule;
using mirelo::outlook::RecurrenceType;
using mirelo::store::ExceptionInput;
using mirelo::store::ItemInput;
using mirelo::store::RecurrenceInput;
using mirelo::store::TimeZoneInput;
using mirelo::test::At;
using mirelo::test::ExportTestStore;
using mirelo::test::ReadFile;
using mirelo::test::Rule;
using mirelo::test::TempDir;
using mirelo::test::Transition;

constexpr auto kIcs = mirelo::CalendarVersion::kICalendar20;
constexpr auto kVcs = mirelo::CalendarVersion::kVCalendar10;

// Exports the store's default calendar into `dir`.
std::optional<mirelo::ExportSummary> RunExport(ExportTestStore& data, const TempDir& dir,
                                               mirelo::CalendarVersion version, bool oneFile = true,
                                               int32_t outlookVersion = 9) {
  mirelo::ExportOptions options;
  options.folder = data.store->DefaultCalendar();
  options.directory = platform::PathToText(dir.path());
  options.encoding = u"UTF-8";
  options.version = version;
  options.oneFile = oneFile;
  mirelo::LumoCharConverter converter(
      mirelo::SupportedEncodingsList({{u"UTF-8", u"UTF-8", 65001}}));
  mirelo::CvCalExport exporter;
  exporter.OutlookVersion = outlookVersion;
  exporter.Connect(*data.store->Redemption(), converter);
  mirelo::test::ScriptedRun ui;
  return exporter.Run(options, std::nullopt, nullptr, ui);
}

// Exports the store's default calendar, every item of it, and returns the written
// files' text, in the order written.
std::vector<std::string> Export(ExportTestStore& data, mirelo::CalendarVersion version,
                                bool oneFile = true, int32_t outlookVersion = 9) {
  TempDir dir;
  const auto summary = RunExport(data, dir, version, oneFile, outlookVersion);
  EXPECT_TRUE(summary);
  if (!summary) return {};
  EXPECT_EQ(summary->failed, 0);
  std::vector<std::string> files;
  for (size_t i = 0; i < summary->fileNames.size(); ++i)
    files.push_back(ReadFile(summary->FilePath(i)));
  return files;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t at = 0; at < text.size();) {
    const size_t next = text.find("\r\n", at);
    if (next == std::string::npos) break;
    lines.push_back(text.substr(at, next - at));
    at = next + 2;
  }
  return lines;
}

bool Has(const std::string& text, const std::string& line) {
  const auto lines = Lines(text);
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The events of a file, without the yearly rules of its VTIMEZONE blocks.
std::string Events(const std::string& text) {
  const size_t begin = text.find("BEGIN:VEVENT\r\n");
  return begin == std::string::npos ? std::string() : text.substr(begin);
}

std::vector<std::string> Starting(const std::string& text, const std::string& prefix) {
  std::vector<std::string> found;
  for (const auto& line : Lines(text))
    if (line.starts_with(prefix)) found.push_back(line);
  return found;
}

const TimeZoneRule kCentralEurope = Rule(-60, -60, Transition(10, 0, 5, 3), Transition(3, 0, 5, 2));
const TimeZoneRule kEastern = Rule(300, -60, Transition(11, 0, 1, 2), Transition(3, 0, 2, 2));
const TimeZoneRule kTokyo = Rule(-540, 0, SystemTime(), SystemTime());
const TimeZoneRule kSydney = Rule(-600, -60, Transition(4, 0, 1, 3), Transition(10, 0, 1, 2));

// A series starting at a wall-clock time of `rule` (nullptr: the system zone); the
// store takes system-local times.
ItemInput Series(std::u16string subject, mirelo::OleDate wall, RecurrenceInput recurrence,
                 const TimeZoneRule* rule = nullptr, std::u16string zoneName = u"") {
  const mirelo::OleDate start =
      rule ? mirelo::UtcToLocalSystem(mirelo::LocalToUtc(*rule, wall)) : wall;
  ItemInput input = ExportTestStore::Item(std::move(subject), start, 30);
  if (rule) input.timeZone = TimeZoneInput{std::move(zoneName), *rule};
  input.recurrence = std::move(recurrence);
  return input;
}

RecurrenceInput Pattern(RecurrenceType type, void (*change)(RecurrenceInput&)) {
  RecurrenceInput pattern;
  pattern.type = type;
  pattern.noEnd = true;
  change(pattern);
  return pattern;
}

struct RuleCase {
  const char* name;
  mirelo::OleDate start;
  RecurrenceInput pattern;
  std::string ics;
  std::string vcs;
};

TEST(RecurrenceExport, RulesInBothGrammars) {
  const RuleCase cases[] = {
      {"every 2 weeks on Monday and Thursday, 10 times", At(2010, 3, 1, 9),
       Pattern(RecurrenceType::kWeekly,
               [](auto& p) {
                 p.interval = 2;
                 p.dayOfWeekMask = 2 | 16;
                 p.noEnd = false;
                 p.occurrences = 10;
               }),
       "RRULE:FREQ=WEEKLY;COUNT=10;INTERVAL=2;BYDAY=MO,TH;WKST=SU", "RRULE:W2 MO TH #10"},
      {"last Friday of every month", At(2010, 1, 29, 12),
       Pattern(RecurrenceType::kMonthNth,
               [](auto& p) {
                 p.instance = 5;
                 p.dayOfWeekMask = 32;
               }),
       "RRULE:FREQ=MONTHLY;INTERVAL=1;BYDAY=FR;BYSETPOS=-1;WKST=SU", "RRULE:MP1 1- FR #0"},
      {"yearly every 2 years", At(2010, 3, 15, 9),
       Pattern(RecurrenceType::kYearly,
               [](auto& p) {
                 p.interval = 2;
                 p.noEnd = false;
                 p.occurrences = 5;
               }),
       "RRULE:FREQ=YEARLY;COUNT=5;INTERVAL=2;BYMONTHDAY=15;BYMONTH=3;WKST=SU", "RRULE:MD24 15 #5"},
      {"fourth Thursday of November", At(2010, 11, 25, 17),
       Pattern(RecurrenceType::kYearNth,
               [](auto& p) {
                 p.instance = 4;
                 p.dayOfWeekMask = 16;
                 p.monthOfYear = 11;
                 p.noEnd = false;
                 p.occurrences = 5;
               }),
       "RRULE:FREQ=YEARLY;COUNT=5;INTERVAL=1;BYDAY=TH;BYMONTH=11;BYSETPOS=4;WKST=SU",
       "RRULE:MP12 4+ TH #5"},
      {"every weekday", At(2010, 3, 1, 9),
       Pattern(RecurrenceType::kDaily,
               [](auto& p) {
                 p.interval = 0;
                 p.dayOfWeekMask = 62;
                 p.noEnd = false;
                 p.occurrences = 40;
               }),
       "RRULE:FREQ=DAILY;COUNT=40;INTERVAL=1;BYDAY=MO,TU,WE,TH,FR;WKST=SU",
       "RRULE:W1 MO TU WE TH FR #40"},
      {"every 3 days", At(2010, 3, 1, 9),
       Pattern(RecurrenceType::kDaily, [](auto& p) { p.interval = 3; }),
       "RRULE:FREQ=DAILY;INTERVAL=3;WKST=SU", "RRULE:D3 #0"},
      {"monthly on the 15th, every 2 months", At(2010, 3, 15, 9),
       Pattern(RecurrenceType::kMonthly, [](auto& p) { p.interval = 2; }),
       "RRULE:FREQ=MONTHLY;INTERVAL=2;BYMONTHDAY=15;WKST=SU", "RRULE:MD2 15 #0"},
      // Outlook keeps "day 31" in shorter months on their last day: every month's
      // last day, which every reader understands as one day a month.
      {"monthly on the 31st", At(2010, 1, 31, 16),
       Pattern(RecurrenceType::kMonthly, [](auto& p) { p.dayOfMonth = 31; }),
       "RRULE:FREQ=MONTHLY;INTERVAL=1;BYMONTHDAY=-1;WKST=SU", "RRULE:MD1 1- #0"},
      // 1.0 has no "the last of the days 28 to 30": a series that meets a February
      // without its day is refused there (an empty rule), one that does not is said.
      {"monthly on the 30th", At(2010, 1, 30, 16),
       Pattern(RecurrenceType::kMonthly, [](auto& p) { p.dayOfMonth = 30; }),
       "RRULE:FREQ=MONTHLY;INTERVAL=1;BYMONTHDAY=28,29,30;BYSETPOS=-1;WKST=SU", ""},
      {"monthly on the 30th, every 3 months from March", At(2010, 3, 30, 16),
       Pattern(RecurrenceType::kMonthly,
               [](auto& p) {
                 p.dayOfMonth = 30;
                 p.interval = 3;
               }),
       "RRULE:FREQ=MONTHLY;INTERVAL=3;BYMONTHDAY=28,29,30;BYSETPOS=-1;WKST=SU", "RRULE:MD3 30 #0"},
      {"monthly on the 29th, ending in January", At(2010, 10, 29, 16),
       Pattern(RecurrenceType::kMonthly,
               [](auto& p) {
                 p.dayOfMonth = 29;
                 p.noEnd = false;
                 p.occurrences = 4;
               }),
       "RRULE:FREQ=MONTHLY;COUNT=4;INTERVAL=1;BYMONTHDAY=28,29;BYSETPOS=-1;WKST=SU",
       "RRULE:MD1 29 #4"},
      // Months count from the pattern's start: from 30 December every 2 months meets
      // February, not January.
      {"monthly on the 29th, every 2 months from December", At(2010, 12, 30, 16),
       Pattern(RecurrenceType::kMonthly,
               [](auto& p) {
                 p.dayOfMonth = 29;
                 p.interval = 2;
                 p.noEnd = false;
                 p.occurrences = 2;
               }),
       "RRULE:FREQ=MONTHLY;COUNT=2;INTERVAL=2;BYMONTHDAY=28,29;BYSETPOS=-1;WKST=SU", ""},
      {"yearly on 29 March", At(2010, 3, 29, 8),
       Pattern(RecurrenceType::kYearly,
               [](auto& p) {
                 p.dayOfMonth = 29;
                 p.monthOfYear = 3;
               }),
       "RRULE:FREQ=YEARLY;INTERVAL=1;BYMONTHDAY=28,29;BYSETPOS=-1;BYMONTH=3;WKST=SU",
       "RRULE:MD12 29 #0"},
      {"yearly on 31 April is its last day", At(2010, 4, 30, 8),
       Pattern(RecurrenceType::kYearly,
               [](auto& p) {
                 p.dayOfMonth = 31;
                 p.monthOfYear = 4;
               }),
       "RRULE:FREQ=YEARLY;INTERVAL=1;BYMONTHDAY=-1;BYMONTH=4;WKST=SU", "RRULE:MD12 1- #0"},
      // Without weekdays "every 0 days" falls on every day, and no list is empty.
      {"daily interval 0 without weekdays", At(2010, 3, 1, 9),
       Pattern(RecurrenceType::kDaily,
               [](auto& p) {
                 p.interval = 0;
                 p.dayOfWeekMask = 0;
               }),
       "RRULE:FREQ=DAILY;INTERVAL=1;WKST=SU", "RRULE:D1 #0"},
      {"29 February falls on the 28th in common years", At(2008, 2, 29, 8),
       Pattern(RecurrenceType::kYearly,
               [](auto& p) {
                 p.dayOfMonth = 29;
                 p.monthOfYear = 2;
               }),
       "RRULE:FREQ=YEARLY;INTERVAL=1;BYMONTHDAY=28,29;BYSETPOS=-1;BYMONTH=2;WKST=SU", ""},
  };
  for (const auto& c : cases) {
    ExportTestStore data;
    data.Add(Series(u"Series", c.start, c.pattern));
    const auto ics = Export(data, kIcs);
    ASSERT_EQ(ics.size(), 1u) << c.name;
    EXPECT_EQ(Starting(Events(ics[0]), "RRULE"), std::vector<std::string>{c.ics}) << c.name;
    if (c.vcs.empty()) {
      TempDir dir;
      mirelo::test::LogCapture log;
      const auto summary = RunExport(data, dir, kVcs);
      ASSERT_TRUE(summary) << c.name;
      EXPECT_EQ(summary->failed, 1) << c.name;
      EXPECT_NE(log.Raw().find("'Series': the 29th or 30th"), std::string::npos) << c.name;
    } else {
      const auto vcs = Export(data, kVcs);
      ASSERT_EQ(vcs.size(), 1u) << c.name;
      EXPECT_EQ(Starting(vcs[0], "RRULE"), std::vector<std::string>{c.vcs}) << c.name;
    }
    // The rule follows PRIORITY and precedes SUMMARY.
    const auto lines = Lines(ics[0]);
    const auto rule = std::find(lines.begin(), lines.end(), c.ics);
    ASSERT_NE(rule, lines.end());
    EXPECT_TRUE(rule[-1].starts_with("PRIORITY:")) << c.name;
    EXPECT_TRUE(rule[1].starts_with("SUMMARY:")) << c.name;
  }
}

// Weeks of a series are counted from Sunday, as the store expands them; Outlook's
// own week start in its options does not move them.
// "The second Monday or Tuesday of the month" has no vCalendar 1.0 form: "MP1 2+ MO
// TU" is the second Monday and the second Tuesday. Such a series fails in 1.0 with a
// message that names it; iCalendar says it.
TEST(RecurrenceExport, NthOfSeveralWeekdaysFailsInVCalendar) {
  for (const RecurrenceType type : {RecurrenceType::kMonthNth, RecurrenceType::kYearNth}) {
    ExportTestStore data;
    data.Add(Series(u"Either day", At(2010, 3, 8, 9), Pattern(type, [](auto& p) {
                      p.instance = 2;
                      p.dayOfWeekMask = 2 | 4;
                      p.monthOfYear = 3;
                    })));
    data.Add(ExportTestStore::Item(u"Single", At(2010, 3, 5, 9)));
    TempDir dir;
    mirelo::ExportOptions options;
    options.folder = data.store->DefaultCalendar();
    options.directory = platform::PathToText(dir.path());
    options.encoding = u"UTF-8";
    options.version = kVcs;
    mirelo::LumoCharConverter converter(
        mirelo::SupportedEncodingsList({{u"UTF-8", u"UTF-8", 65001}}));
    mirelo::CvCalExport exporter;
    exporter.Connect(*data.store->Redemption(), converter);
    mirelo::test::ScriptedRun ui;
    mirelo::test::LogCapture log;
    const auto summary = exporter.Run(options, std::nullopt, nullptr, ui);
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->failed, 1);
    EXPECT_EQ(summary->exported, 1);
    EXPECT_NE(log.Raw().find("'Either day'"), std::string::npos) << static_cast<int32_t>(type);
    EXPECT_NE(log.Raw().find("(.ics)"), std::string::npos) << static_cast<int32_t>(type);
    const auto ics = Export(data, kIcs);
    ASSERT_EQ(ics.size(), 1u);
    EXPECT_EQ(Starting(Events(ics[0]), "RRULE:").size(), 1u);
  }
}

TEST(RecurrenceExport, WeekStartIsTheSeriesOwnWhateverOutlooksOptionsSay) {
  const std::u16string path = u"Software\\Microsoft\\Office\\12.0\\Outlook\\Options\\Calendar";
  std::error_code error;
  const auto key = platform::RegistryKey::Create(platform::RegistryRoot::CurrentUser, path,
                                                 platform::kKeyRead | platform::kKeyWrite, error);
  ASSERT_TRUE(key.IsOpen()) << error.message();
  ExportTestStore data;
  data.Add(Series(u"Weekly", At(2010, 3, 1, 9),
                  Pattern(RecurrenceType::kWeekly, [](auto& p) { p.dayOfWeekMask = 2; })));
  const struct {
    const char* name;
    void (*set)(const platform::RegistryKey&);
    int32_t outlookVersion;
    std::string rule;
  } cases[] = {
      {"Monday", [](const auto& k) { k.WriteDword(u"FirstDOW", 1); }, 12,
       "RRULE:FREQ=WEEKLY;INTERVAL=1;BYDAY=MO;WKST=SU"},
      {"Saturday", [](const auto& k) { k.WriteDword(u"FirstDOW", 6); }, 12,
       "RRULE:FREQ=WEEKLY;INTERVAL=1;BYDAY=MO;WKST=SU"},
      {"another Outlook's options", [](const auto& k) { k.WriteDword(u"FirstDOW", 1); }, 9,
       "RRULE:FREQ=WEEKLY;INTERVAL=1;BYDAY=MO;WKST=SU"},
      {"out of range", [](const auto& k) { k.WriteDword(u"FirstDOW", 7); }, 12,
       "RRULE:FREQ=WEEKLY;INTERVAL=1;BYDAY=MO;WKST=SU"},
      {"text", [](const auto& k) { k.WriteString(u"FirstDOW", u"1"); }, 12,
       "RRULE:FREQ=WEEKLY;INTERVAL=1;BYDAY=MO;WKST=SU"},
      {"missing", [](const auto& k) { k.DeleteValue(u"FirstDOW"); }, 12,
       "RRULE:FREQ=WEEKLY;INTERVAL=1;BYDAY=MO;WKST=SU"},
  };
  for (const auto& c : cases) {
    c.set(key);
    const auto files = Export(data, kIcs, true, c.outlookVersion);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(Starting(Events(files[0]), "RRULE"), std::vector<std::string>{c.rule}) << c.name;
    // vCalendar 1.0 has no week start.
    EXPECT_EQ(Starting(Export(data, kVcs, true, c.outlookVersion)[0], "RRULE"),
              std::vector<std::string>{"RRULE:W1 MO #0"})
        << c.name;
  }
  key.DeleteValue(u"FirstDOW");
}

ExceptionInput Deleted(mirelo::OleDate original) { return {original, true, 0, 0, {}}; }
ExceptionInput Moved(mirelo::OleDate original, mirelo::OleDate start) {
  return {original, false, start, mirelo::AddMinutes(start, 30), {}};
}
ExceptionInput Changed(mirelo::OleDate original) {
  return {
      original, false, original, mirelo::AddMinutes(original, 30), {u"Own", {}, {}, {}, {}, {}}};
}

TEST(RecurrenceExport, ExceptionDates) {
  const struct {
    const char* name;
    std::vector<ExceptionInput> exceptions;
    std::vector<std::string> ics;
    std::vector<std::string> vcs;
  } cases[] = {
      {"deletions only: EXDATE, no RDATE",
       {Deleted(At(2010, 3, 2, 9)), Deleted(At(2010, 3, 4, 9))},
       {"EXDATE;TZID=\"%Z\":20100302T090000,20100304T090000"},
       {"EXDATE:20100302T090000;20100304T090000"}},
      // iCalendar writes moved occurrences as events of their own.
      {"moved within its day",
       {Moved(At(2010, 3, 3, 9), At(2010, 3, 3, 11))},
       {},
       {"EXDATE:20100303T090000", "RDATE:20100303T110000"}},
      // The deleted occurrence of the day it moved to is named once.
      {"moved onto the day of a deleted occurrence",
       {Deleted(At(2010, 3, 5, 9)), Moved(At(2010, 3, 4, 9), At(2010, 3, 5, 14))},
       {"EXDATE;TZID=\"%Z\":20100305T090000"},
       {"EXDATE:20100304T090000;20100305T090000", "RDATE:20100305T140000"}},
      // Excluding the deleted time on the new day would exclude the moved occurrence
      // itself: EXDATE removes RDATE values too.
      {"moved to the next day at the same time",
       {Deleted(At(2010, 3, 4, 9)), Moved(At(2010, 3, 3, 9), At(2010, 3, 4, 9))},
       {"EXDATE;TZID=\"%Z\":20100304T090000"},
       {"EXDATE:20100303T090000", "RDATE:20100304T090000"}},
      // Changed in its texts alone, it keeps its start: in 1.0 an added date names it
      // there, whatever weeks a reader counts the rule in.
      {"changed without a move",
       {Deleted(At(2010, 3, 2, 9)), Changed(At(2010, 3, 3, 9))},
       {"EXDATE;TZID=\"%Z\":20100302T090000"},
       {"EXDATE:20100302T090000", "RDATE:20100303T090000"}},
  };
  for (const auto& c : cases) {
    ExportTestStore data;
    RecurrenceInput pattern = Pattern(RecurrenceType::kDaily, [](auto& p) {
      p.interval = 1;
      p.noEnd = false;
      p.occurrences = 10;
    });
    pattern.exceptions = c.exceptions;
    data.Add(Series(u"Daily", At(2010, 3, 1, 9), pattern));
    const std::string ics = Export(data, kIcs)[0];
    // A series without a zone of its own is written in the zone it keeps its times
    // in, named by its offset.
    const auto tzid = Starting(ics, "TZID:");
    ASSERT_EQ(tzid.size(), 1u);
    const std::string zone = tzid[0].substr(5);
    TimeZoneRule system;
    if (mirelo::GetSystemTimezone(system)) {
      EXPECT_EQ(zone, platform::ToUtf8(mirelo::GmtDisplayName(system)));
    }
    std::vector<std::string> expected;
    for (std::string line : c.ics) {
      for (size_t at; (at = line.find("%Z")) != std::string::npos;) line.replace(at, 2, zone);
      expected.push_back(line);
    }
    std::vector<std::string> written = Starting(ics, "EXDATE");
    for (const auto& line : Starting(ics, "RDATE")) written.push_back(line);
    EXPECT_EQ(written, expected) << c.name;

    const std::string vcs = Export(data, kVcs, false)[0];
    written = Starting(vcs, "EXDATE");
    for (const auto& line : Starting(vcs, "RDATE")) written.push_back(line);
    EXPECT_EQ(written, c.vcs) << c.name;
  }
}

// The lines of each VEVENT of a file.
std::vector<std::vector<std::string>> EventBlocks(const std::string& text) {
  std::vector<std::vector<std::string>> blocks;
  bool inside = false;
  for (const auto& line : Lines(text)) {
    if (line == "BEGIN:VEVENT") {
      blocks.emplace_back();
      inside = true;
    } else if (line == "END:VEVENT") {
      inside = false;
    } else if (inside) {
      blocks.back().push_back(line);
    }
  }
  return blocks;
}

std::vector<std::string> Only(const std::vector<std::string>& lines,
                              const std::vector<std::string>& prefixes) {
  std::vector<std::string> found;
  for (const auto& line : lines)
    for (const auto& prefix : prefixes)
      if (line.starts_with(prefix)) found.push_back(line);
  return found;
}

// A moved occurrence keeps its own end in every reader: it is an event of the
// series (the same UID) that names the start it replaces.
TEST(RecurrenceExport, MovedOccurrencesAreEventsOfTheirOwn) {
  const struct {
    const char* name;
    const TimeZoneRule* rule;
    mirelo::OleDate moved;  // the new start (wall clock of the zone), for 30 minutes
    std::string zone;       // the TZID parameter
    std::vector<std::string> lines;
  } cases[] = {
      {"later the same day, in the system's zone",
       nullptr,
       At(2010, 3, 3, 11),
       "",
       {"DTEND;TZID=%Z:20100303T113000", "DTSTART;TZID=%Z:20100303T110000",
        "RECURRENCE-ID;TZID=%Z:20100303T090000", "SUMMARY:Daily"}},
      {"to the next day, in a zone of its own",
       &kEastern,
       At(2010, 3, 4, 7),
       "\"Eastern\"",
       {"DTEND;TZID=%Z:20100304T073000", "DTSTART;TZID=%Z:20100304T070000",
        "RECURRENCE-ID;TZID=%Z:20100303T090000", "SUMMARY:Daily"}},
  };
  for (const auto& c : cases) {
    ExportTestStore data;
    // Every other day: an occurrence cannot share its day with another one.
    RecurrenceInput pattern = Pattern(RecurrenceType::kDaily, [](auto& p) {
      p.interval = 2;
      p.noEnd = false;
      p.occurrences = 5;
    });
    const auto local = [&](mirelo::OleDate wall) {
      return c.rule ? mirelo::UtcToLocalSystem(mirelo::LocalToUtc(*c.rule, wall)) : wall;
    };
    pattern.exceptions = {Moved(local(At(2010, 3, 3, 9)), local(c.moved)),
                          Deleted(local(At(2010, 3, 5, 9)))};
    data.Add(Series(u"Daily", At(2010, 3, 1, 9), pattern, c.rule, u"Eastern"));
    const std::string ics = Export(data, kIcs)[0];
    std::string zone = c.zone;
    if (zone.empty()) zone = "\"" + Starting(ics, "TZID:").at(0).substr(5) + "\"";
    const auto blocks = EventBlocks(ics);
    ASSERT_EQ(blocks.size(), 2u) << c.name;
    std::vector<std::string> expected;
    for (std::string line : c.lines) {
      if (const size_t at = line.find("%Z"); at != std::string::npos) line.replace(at, 2, zone);
      expected.push_back(line);
    }
    EXPECT_EQ(Only(blocks[1],
                   {"DTSTART", "DTEND", "RECURRENCE-ID", "SUMMARY", "RRULE", "EXDATE", "RDATE"}),
              expected)
        << c.name;
    EXPECT_EQ(Only(blocks[0], {"UID:"}), Only(blocks[1], {"UID:"})) << c.name;
    // The series excludes only what was deleted.
    EXPECT_EQ(Only(blocks[0], {"EXDATE", "RDATE"}),
              std::vector<std::string>{"EXDATE;TZID=" + zone + ":20100305T090000"})
        << c.name;
  }
}

// An all-day series lists dates in iCalendar, as its DTSTART is a date, and dates
// have no zone; a moved occurrence is an all-day event of its own.
TEST(RecurrenceExport, ExceptionsOfAnAllDaySeries) {
  ExportTestStore data;
  RecurrenceInput pattern = Pattern(RecurrenceType::kDaily, [](auto& p) {
    p.interval = 2;
    p.noEnd = false;
    p.occurrences = 5;
  });
  pattern.exceptions = {Deleted(At(2010, 3, 3)), Moved(At(2010, 3, 5), At(2010, 3, 6))};
  ItemInput input = Series(u"Holiday", At(2010, 3, 1), pattern);
  input.allDay = true;
  input.end = At(2010, 3, 2);
  pattern.exceptions[1].end = At(2010, 3, 7);
  input.recurrence = pattern;
  data.Add(input);
  const std::string ics = Export(data, kIcs)[0];
  const std::string zone = Starting(ics, "TZID:").at(0).substr(5);
  EXPECT_TRUE(Has(ics, "DTSTART;VALUE=DATE:20100301"));
  EXPECT_TRUE(Has(ics, "EXDATE;VALUE=DATE:20100303"));
  EXPECT_TRUE(Starting(ics, "RDATE").empty());
  EXPECT_TRUE(Has(ics, "RECURRENCE-ID;VALUE=DATE:20100305"));
  EXPECT_TRUE(Has(ics, "DTSTART;VALUE=DATE:20100306"));
  EXPECT_TRUE(Has(ics, "DTEND;VALUE=DATE:20100307"));
  EXPECT_EQ(ics.find(";TZID=" + zone), std::string::npos);
  // vCalendar 1.0 knows no all-day events: times of day throughout.
  const std::string vcs = Export(data, kVcs, false)[0];
  EXPECT_TRUE(Has(vcs, "EXDATE:20100303T000000;20100305T000000"));
  EXPECT_TRUE(Has(vcs, "RDATE:20100306T000000"));
}

struct ZoneCase {
  const char* name;
  TimeZoneRule rule;
  std::vector<std::string> vtimezone;  // between BEGIN:VTIMEZONE and END:VTIMEZONE
  std::vector<std::string> vcalendar;  // TZ and DAYLIGHT
};

TEST(RecurrenceExport, ItemsOfTheirOwnZone) {
  const ZoneCase cases[] = {
      {"east of UTC",
       kCentralEurope,
       {"TZID:Zone", "BEGIN:STANDARD", "DTSTART:19801026T030000",
        "RRULE:FREQ=YEARLY;INTERVAL=1;BYDAY=-1SU;BYMONTH=10", "TZOFFSETFROM:+0200",
        "TZOFFSETTO:+0100", "END:STANDARD", "BEGIN:DAYLIGHT", "DTSTART:19800330T020000",
        "RRULE:FREQ=YEARLY;INTERVAL=1;BYDAY=-1SU;BYMONTH=3", "TZOFFSETFROM:+0100",
        "TZOFFSETTO:+0200", "END:DAYLIGHT"},
       {"TZ:+01:00", "DAYLIGHT:TRUE;+02:00;20100328T020000;20101031T030000;;"}},
      {"west of UTC",
       kEastern,
       {"TZID:Zone", "BEGIN:STANDARD", "DTSTART:19801102T020000",
        "RRULE:FREQ=YEARLY;INTERVAL=1;BYDAY=1SU;BYMONTH=11", "TZOFFSETFROM:-0400",
        "TZOFFSETTO:-0500", "END:STANDARD", "BEGIN:DAYLIGHT", "DTSTART:19800309T020000",
        "RRULE:FREQ=YEARLY;INTERVAL=1;BYDAY=2SU;BYMONTH=3", "TZOFFSETFROM:-0500",
        "TZOFFSETTO:-0400", "END:DAYLIGHT"},
       {"TZ:-05:00", "DAYLIGHT:TRUE;-04:00;20100314T020000;20101107T020000;;"}},
      {"without daylight saving",
       kTokyo,
       {"TZID:Zone", "BEGIN:STANDARD", "DTSTART:16010101T000000", "TZOFFSETFROM:+0900",
        "TZOFFSETTO:+0900", "END:STANDARD"},
       {"TZ:+09:00", "DAYLIGHT:FALSE"}},
  };
  for (const auto& c : cases) {
    ExportTestStore data;
    ItemInput input = Series(u"Call", At(2010, 3, 4, 9),
                             Pattern(RecurrenceType::kWeekly,
                                     [](auto& p) {
                                       p.dayOfWeekMask = 16;
                                       p.noEnd = false;
                                       p.occurrences = 3;
                                     }),
                             &c.rule, u"Zone");
    input.reminderMinutes = 15;
    input.recurrence->exceptions = {
        Moved(AddMinutes(input.start, 7 * 24 * 60), AddMinutes(input.start, 7 * 24 * 60 + 60))};
    data.Add(input);
    data.Add(ExportTestStore::Item(u"Single", At(2010, 3, 5, 9)));

    const std::string ics = Export(data, kIcs)[0];
    const auto lines = Lines(ics);
    const auto begin = std::find(lines.begin(), lines.end(), "BEGIN:VTIMEZONE");
    const auto end = std::find(lines.begin(), lines.end(), "END:VTIMEZONE");
    ASSERT_TRUE(begin != lines.end() && end != lines.end()) << c.name;
    EXPECT_EQ(std::vector<std::string>(begin + 1, end), c.vtimezone) << c.name;
    // The series in its zone's wall clock, the single item in UTC.
    EXPECT_TRUE(Has(ics, "DTSTART;TZID=\"Zone\":20100304T090000")) << c.name;
    EXPECT_TRUE(Has(ics, "DTEND;TZID=\"Zone\":20100304T093000")) << c.name;
    EXPECT_TRUE(Has(ics, "RECURRENCE-ID;TZID=\"Zone\":20100311T090000")) << c.name;
    EXPECT_TRUE(Has(ics, "DTSTART;TZID=\"Zone\":20100311T100000")) << c.name;
    EXPECT_TRUE(Has(ics, "DTEND;TZID=\"Zone\":20100311T103000")) << c.name;
    EXPECT_TRUE(Starting(ics, "EXDATE").empty()) << c.name;
    EXPECT_TRUE(Has(ics, "DTSTART:" + *mirelo::FormatDateTime(
                                          mirelo::LocalToUtcSystem(At(2010, 3, 5, 9)), true)))
        << c.name;
    EXPECT_EQ(Starting(ics, "BEGIN:VTIMEZONE").size(), 1u) << c.name;

    // One file per item in vCalendar 1.0: each file says its item's zone.
    const auto vcs = Export(data, kVcs, false);
    ASSERT_EQ(vcs.size(), 2u);
    const std::string& series = vcs[0].find("Call") != std::string::npos ? vcs[0] : vcs[1];
    const std::string& single = &series == &vcs[0] ? vcs[1] : vcs[0];
    std::vector<std::string> zoneLines = Starting(series, "TZ:");
    for (const auto& line : Starting(series, "DAYLIGHT:")) zoneLines.push_back(line);
    EXPECT_EQ(zoneLines, c.vcalendar) << c.name;
    EXPECT_TRUE(Has(series, "DTSTART:20100304T090000")) << c.name;
    EXPECT_TRUE(Has(series, "DALARM:20100304T084500; ; ;Reminder")) << c.name;
    EXPECT_TRUE(Has(series, "RRULE:W1 TH #3")) << c.name;
    EXPECT_TRUE(Starting(single, "TZ:").empty()) << c.name;
  }
}

// A DAYLIGHT line names the transitions of one year: a vCalendar 1.0 file has one
// for each year its items reach, and a series without end a bounded number.
TEST(RecurrenceExport, DaylightLinesForEveryYearOfTheItems) {
  const struct {
    const char* name;
    const TimeZoneRule* zone;
    int32_t occurrences;  // 0: no end
    size_t lines;
    std::string first, last;
  } cases[] = {
      {"two years", &kEastern, 60, 2, "DAYLIGHT:TRUE;-04:00;20100314T020000;20101107T020000;;",
       "DAYLIGHT:TRUE;-04:00;20110313T020000;20111106T020000;;"},
      {"without end", &kEastern, 0, static_cast<size_t>(mirelo::kMaxDaylightYears),
       "DAYLIGHT:TRUE;-04:00;20100314T020000;20101107T020000;;",
       "DAYLIGHT:TRUE;-04:00;20490314T020000;20491107T020000;;"},
      // Each line from October to the April after; the first covers the months of
      // summer the first year starts in.
      {"south of the equator", &kSydney, 60, 3,
       "DAYLIGHT:TRUE;+11:00;20091004T020000;20100404T030000;;",
       "DAYLIGHT:TRUE;+11:00;20111002T020000;20120401T030000;;"},
  };
  for (const auto& c : cases) {
    ExportTestStore data;
    const int32_t occurrences = c.occurrences;
    RecurrenceInput pattern =
        Pattern(RecurrenceType::kWeekly, [](auto& p) { p.dayOfWeekMask = 16; });
    if (occurrences) {
      pattern.noEnd = false;
      pattern.occurrences = occurrences;
    }
    data.Add(Series(u"Call", At(2010, 3, 4, 9), pattern, c.zone, u"Zone"));
    const std::string vcs = Export(data, kVcs, false)[0];
    const auto lines = Starting(vcs, "DAYLIGHT:");
    ASSERT_EQ(lines.size(), c.lines) << c.name;
    EXPECT_EQ(lines.front(), c.first) << c.name;
    EXPECT_EQ(lines.back(), c.last) << c.name;
  }
}

TEST(RecurrenceExport, OneDescriptionForTwoZonesInOneFile) {
  ExportTestStore data;
  const auto weekly = Pattern(RecurrenceType::kWeekly, [](auto& p) { p.dayOfWeekMask = 16; });
  data.Add(Series(u"A", At(2010, 3, 4, 9), weekly, &kCentralEurope, u"Office"));
  data.Add(Series(u"B", At(2010, 3, 4, 10), weekly, &kEastern, u"Office"));
  data.Add(Series(u"C", At(2010, 3, 4, 11), weekly, &kCentralEurope, u"Office"));
  data.Add(Series(u"D", At(2010, 3, 4, 12), weekly, &kTokyo, u"Office"));
  const std::string ics = Export(data, kIcs)[0];
  EXPECT_EQ(Starting(ics, "TZID:"),
            (std::vector<std::string>{"TZID:Office", "TZID:Office (2)", "TZID:Office (3)"}));
  EXPECT_TRUE(Has(ics, "DTSTART;TZID=\"Office\":20100304T090000"));
  EXPECT_TRUE(Has(ics, "DTSTART;TZID=\"Office (2)\":20100304T100000"));
  EXPECT_TRUE(Has(ics, "DTSTART;TZID=\"Office\":20100304T110000"));
  EXPECT_TRUE(Has(ics, "DTSTART;TZID=\"Office (3)\":20100304T120000"));
  // Each file has its own map: one item per file starts again with the plain name.
  for (const auto& file : Export(data, kIcs, false)) {
    EXPECT_EQ(Starting(file, "TZID:"), std::vector<std::string>{"TZID:Office"});
  }
}

// The zone's name stands between the quotes of the TZID parameter and is text in the
// VTIMEZONE: a quote cannot stay, a comma is escaped where text escapes it.
TEST(RecurrenceExport, ZoneNamesWithQuotesAndCommas) {
  ExportTestStore data;
  data.Add(Series(u"A", At(2010, 3, 4, 9),
                  Pattern(RecurrenceType::kWeekly, [](auto& p) { p.dayOfWeekMask = 16; }),
                  &kEastern, u"Pacific \"West\", Coast; US"));
  const std::string ics = Export(data, kIcs)[0];
  EXPECT_EQ(Starting(ics, "TZID:"), std::vector<std::string>{"TZID:Pacific 'West'\\, Coast\\; US"});
  EXPECT_TRUE(Has(ics, "DTSTART;TZID=\"Pacific 'West', Coast; US\":20100304T090000"));
}

// An all-day series is a run of calendar days as Outlook shows them, whatever zone
// the item carries: dates without a zone, never shifted into the item's zone.
TEST(RecurrenceExport, AllDaySeriesOfAnotherZoneKeepsItsDays) {
  for (const TimeZoneRule* rule : {&kEastern, &kTokyo}) {
    ExportTestStore data;
    RecurrenceInput pattern = Pattern(RecurrenceType::kWeekly, [](auto& p) {
      p.dayOfWeekMask = 2;
      p.noEnd = false;
      p.occurrences = 4;
    });
    pattern.exceptions = {Deleted(At(2010, 3, 8))};
    ItemInput input = ExportTestStore::Item(u"Off", At(2010, 3, 1), 0);
    input.allDay = true;
    input.end = At(2010, 3, 2);
    input.timeZone = TimeZoneInput{u"Own", *rule};
    input.recurrence = pattern;
    data.Add(input);
    const std::string ics = Export(data, kIcs)[0];
    const auto master = EventBlocks(ics).at(0);
    EXPECT_EQ(Only(master, {"DTSTART", "DTEND", "EXDATE"}),
              (std::vector<std::string>{"DTEND;VALUE=DATE:20100302", "DTSTART;VALUE=DATE:20100301",
                                        "EXDATE;VALUE=DATE:20100308"}));
    // vCalendar 1.0 has no dates: the system's midnights, in its own file under the
    // system's TZ line, in one file with its weekdays where they are.
    TimeZoneRule system;
    if (!mirelo::GetSystemTimezone(system)) continue;
    for (const bool oneFile : {true, false}) {
      const std::string vcs = Export(data, kVcs, oneFile)[0];
      EXPECT_EQ(Only(EventBlocks(vcs).at(0), {"DTSTART", "DTEND", "RRULE", "EXDATE"}),
                (std::vector<std::string>{"DTEND:20100302T000000", "DTSTART:20100301T000000",
                                          "RRULE:W1 MO #4", "EXDATE:20100308T000000"}))
          << oneFile;
      EXPECT_EQ(Starting(vcs, "TZ:"),
                std::vector<std::string>{
                    "TZ:" + mirelo::ZoneOffsetText(mirelo::StandardOffsetMinutes(system), kVcs)})
          << oneFile;
    }
  }
}

#ifndef _WIN32  // the system zone is set through TZ, which Windows programs do not read
// In one vCalendar 1.0 file a series of another zone is written in the file's time
// scale, and its weekdays move with it: Monday 07:00 in Tokyo is Sunday 22:00 in UTC.
// The scale is the file's zone where the series' zone changes clocks in the same half
// of the year (New York in Berlin: an hour off only between the two change dates),
// else UTC (Tokyo is exact there; Sydney at most an hour off, in Berlin's local time
// two). A deleted occurrence is named where readers find it, at the first start's
// time in that scale, also in the weeks where the two zones are another distance
// apart (New York changes clocks two weeks before Berlin).
TEST(RecurrenceExport, OneVCalendarFileMovesTheWeekdaysWithTheTimes) {
  mirelo::test::ScopedEnvironment tz("TZ", "Europe/Berlin");
  const struct {
    const char* name;
    const TimeZoneRule* zone;
    mirelo::OleDate wall;
    int32_t mask;
    mirelo::OleDate deleted;  // wall clock of the zone
    std::vector<std::string> lines;
  } cases[] = {
      {"Tokyo: UTC",
       &kTokyo,
       At(2010, 1, 4, 7),
       2,
       At(2010, 1, 11, 7),
       {"DTSTART:20100103T220000Z", "RRULE:W1 SU #12", "EXDATE:20100110T220000Z"}},
      {"Sydney: UTC, in its summer time",
       &kSydney,
       At(2010, 3, 1, 9),
       2 | 8,
       At(2010, 4, 5, 9),
       {"DTSTART:20100228T220000Z", "RRULE:W1 SU TU #12", "EXDATE:20100404T220000Z"}},
      {"New York: Berlin's time, an hour off from 14 to 28 March",
       &kEastern,
       At(2010, 3, 4, 9),
       16,
       At(2010, 3, 18, 9),
       {"DTSTART:20100304T150000", "RRULE:W1 TH #12", "EXDATE:20100318T150000"}},
  };
  for (const auto& c : cases) {
    RecurrenceInput pattern = Pattern(RecurrenceType::kWeekly, [](auto& p) {
      p.noEnd = false;
      p.occurrences = 12;
    });
    pattern.dayOfWeekMask = c.mask;
    ItemInput input = Series(u"Call", c.wall, pattern, c.zone, u"Own");
    input.recurrence->exceptions = {
        Deleted(mirelo::UtcToLocalSystem(mirelo::LocalToUtc(*c.zone, c.deleted)))};
    ExportTestStore data;
    data.Add(input);
    const std::string one = Export(data, kVcs, true)[0];
    EXPECT_EQ(Starting(one, "TZ:"), std::vector<std::string>{"TZ:+01:00"}) << c.name;
    EXPECT_EQ(Only(EventBlocks(one).at(0), {"DTSTART", "RRULE", "EXDATE"}), c.lines) << c.name;
  }
}
#endif

#ifndef _WIN32  // the system zone is set through TZ, which Windows programs do not read
// An occurrence moved within its own zone's day can land on the next day of the
// file's: 17:00 in New York is 23:00 in Berlin, 18:30 is half past midnight. That
// day's own occurrence at 23:00 stays.
TEST(RecurrenceExport, AnOccurrenceMovedPastMidnightLeavesTheNextOne) {
  mirelo::test::ScopedEnvironment tz("TZ", "Europe/Berlin");
  const auto local = [](mirelo::OleDate wall) {
    return mirelo::UtcToLocalSystem(mirelo::LocalToUtc(kEastern, wall));
  };
  RecurrenceInput pattern = Pattern(RecurrenceType::kDaily, [](auto& p) {
    p.interval = 1;
    p.noEnd = false;
    p.occurrences = 5;
  });
  pattern.exceptions = {Moved(local(At(2010, 3, 3, 17)), local(At(2010, 3, 3, 18, 30)))};
  ExportTestStore data;
  data.Add(Series(u"Late", At(2010, 3, 1, 17), pattern, &kEastern, u"Eastern"));
  const auto written = [](const std::string& file) {
    return Only(EventBlocks(file).at(0), {"EXDATE", "RDATE"});
  };
  EXPECT_EQ(written(Export(data, kVcs, true)[0]),
            (std::vector<std::string>{"EXDATE:20100303T230000", "RDATE:20100304T003000"}));
  EXPECT_EQ(written(Export(data, kVcs, false)[0]),
            (std::vector<std::string>{"EXDATE:20100303T170000", "RDATE:20100303T183000"}));
}
#endif

#ifndef _WIN32  // the system zone is set through TZ, which Windows programs do not read
// The night summer time ends, 01:45 comes twice; an end at the second is the start
// and the duration, not the first 01:45.
TEST(RecurrenceExport, AnEndTheClocksPassTwiceIsTheRightOne) {
  mirelo::test::ScopedEnvironment tz("TZ", "Europe/London");
  ExportTestStore data;
  data.Add(ExportTestStore::Item(u"Late", At(2010, 10, 31, 0, 45), 30));
  const auto item = data.Find(u"Late");
  ASSERT_TRUE(item);
  item->SetDuration(120);
  item->Save();
  for (const auto version : {kVcs, kIcs}) {
    const std::string file = Export(data, version)[0];
    EXPECT_EQ(Starting(file, "DTSTART"), std::vector<std::string>{"DTSTART:20101030T234500Z"});
    EXPECT_EQ(Starting(file, "DTEND"), std::vector<std::string>{"DTEND:20101031T014500Z"});
  }
}
#endif

#ifndef _WIN32  // the system zone is set through TZ, which Windows programs do not read
// A series at 12:45 in Sydney on every month's last day first falls on the night
// London's summer time ends, at the second 01:45 there: it stays at 12:45.
TEST(RecurrenceExport, ASeriesStartingAtATimeTheClocksPassTwiceKeepsItsHour) {
  mirelo::test::ScopedEnvironment tz("TZ", "Europe/London");
  ExportTestStore data;
  data.Add(Series(u"Month end", At(2010, 10, 3, 12, 45),
                  Pattern(RecurrenceType::kMonthly,
                          [](auto& p) {
                            p.dayOfMonth = 31;
                            p.noEnd = false;
                            p.occurrences = 3;
                          }),
                  &kSydney, u"Own"));
  const std::string ics = Export(data, kIcs)[0];
  EXPECT_EQ(Only(EventBlocks(ics).at(0), {"DTSTART", "DTEND"}),
            (std::vector<std::string>{"DTEND;TZID=\"Own\":20101031T131500",
                                      "DTSTART;TZID=\"Own\":20101031T124500"}));
  const std::string own = Export(data, kVcs, false)[0];
  EXPECT_EQ(Only(EventBlocks(own).at(0), {"DTSTART", "DTEND"}),
            (std::vector<std::string>{"DTEND:20101031T131500", "DTSTART:20101031T124500"}));
  const std::string one = Export(data, kVcs, true)[0];
  EXPECT_EQ(Only(EventBlocks(one).at(0), {"DTSTART", "DTEND"}),
            (std::vector<std::string>{"DTEND:20101031T021500Z", "DTSTART:20101031T014500Z"}));
}
#endif

// Days of a month that leave the month when they move into the file's zone, the
// n-th weekday of a month, and every n-th week a day that moves into another week
// than the days it goes with, cannot move with a series: such a series fails in one
// vCalendar 1.0 file rather than land on other days; day 15 moves to day 14, Monday
// and Thursday to Sunday and Wednesday, but Sunday would be Saturday of the week
// before Wednesday's.
TEST(RecurrenceExport, OneVCalendarFileRefusesRulesThatCannotMove) {
  TimeZoneRule system;
  if (!mirelo::GetSystemTimezone(system)) GTEST_SKIP() << "the system reports no zone";
  const auto shifted = mirelo::SplitOleDate(
      mirelo::UtcToLocalSystem(mirelo::LocalToUtc(kTokyo, At(2010, 1, 15, 7))));
  if (!shifted || shifted->day != 14) GTEST_SKIP() << "the system zone keeps Tokyo's days";
  ExportTestStore data;
  const auto monthly = [](RecurrenceType type, int32_t day) {
    RecurrenceInput pattern;
    pattern.type = type;
    pattern.dayOfMonth = day;
    pattern.occurrences = 3;
    return pattern;
  };
  data.Add(Series(u"Mid month", At(2010, 1, 15, 7), monthly(RecurrenceType::kMonthly, 15), &kTokyo,
                  u"Tokyo"));
  data.Add(Series(u"Month end", At(2010, 1, 31, 7), monthly(RecurrenceType::kMonthly, 31), &kTokyo,
                  u"Tokyo"));
  RecurrenceInput second = monthly(RecurrenceType::kMonthNth, 0);
  second.dayOfWeekMask = 2;
  second.instance = 2;
  data.Add(Series(u"Second Monday", At(2010, 1, 11, 7), second, &kTokyo, u"Tokyo"));
  const auto fortnightly = [](int32_t mask) {
    RecurrenceInput pattern;
    pattern.type = RecurrenceType::kWeekly;
    pattern.interval = 2;
    pattern.dayOfWeekMask = mask;
    pattern.occurrences = 3;
    return pattern;
  };
  data.Add(
      Series(u"Sunday and Wednesday", At(2010, 1, 10, 7), fortnightly(1 | 8), &kTokyo, u"Tokyo"));
  data.Add(
      Series(u"Monday and Thursday", At(2010, 1, 11, 7), fortnightly(2 | 16), &kTokyo, u"Tokyo"));
  data.Add(Series(u"Sunday", At(2010, 1, 10, 7), fortnightly(1), &kTokyo, u"Tokyo"));

  TempDir dir;
  const auto summary = RunExport(data, dir, kVcs);
  ASSERT_TRUE(summary);
  EXPECT_EQ(summary->exported, 3);
  EXPECT_EQ(summary->failed, 3);
  const std::string file = ReadFile(summary->FilePath(0));
  EXPECT_TRUE(Has(file, "RRULE:MD1 14 #3")) << file;
  EXPECT_TRUE(Has(file, "RRULE:W2 SU WE #3")) << file;
  EXPECT_TRUE(Has(file, "RRULE:W2 SA #3")) << file;
  EXPECT_EQ(file.find("Month end"), std::string::npos);
  EXPECT_EQ(file.find("Second Monday"), std::string::npos);
  EXPECT_EQ(file.find("Sunday and Wednesday"), std::string::npos);
}

#ifndef _WIN32  // the system zone is set through TZ, which Windows programs do not read
// One file of vCalendar 1.0 can say one zone only: the system's, at the top. A series
// of a zone without daylight time is written in UTC, the file's other scale, where
// every reader places it where the store does all year; in its own file it keeps its
// own zone.
TEST(RecurrenceExport, OneSeriesInBothVersionsAndOneVCalendarFile) {
  mirelo::test::ScopedEnvironment tz("TZ", "Europe/Berlin");
  ExportTestStore data;
  ItemInput input = Series(u"Standing call", At(2010, 1, 7, 9),
                           Pattern(RecurrenceType::kWeekly,
                                   [](auto& p) {
                                     p.dayOfWeekMask = 16;
                                     p.noEnd = false;
                                     p.occurrences = 30;
                                   }),
                           &kTokyo, u"Far");
  input.reminderMinutes = 10;
  input.recurrence->exceptions = {Deleted(AddMinutes(input.start, 14 * 24 * 60)),
                                  Deleted(AddMinutes(input.start, 20 * 7 * 24 * 60 + 60))};
  data.Add(input);

  const std::string ics = Export(data, kIcs)[0];
  EXPECT_TRUE(Has(ics, "DTSTART;TZID=\"Far\":20100107T090000"));
  EXPECT_TRUE(Has(ics, "RRULE:FREQ=WEEKLY;COUNT=30;INTERVAL=1;BYDAY=TH;WKST=SU"));
  EXPECT_TRUE(Has(ics, "EXDATE;TZID=\"Far\":20100121T090000,20100527T090000"));

  const std::string own = Export(data, kVcs, false)[0];
  EXPECT_TRUE(Has(own, "DTSTART:20100107T090000"));
  EXPECT_TRUE(Has(own, "RRULE:W1 TH #30"));
  EXPECT_TRUE(Has(own, "EXDATE:20100121T090000;20100527T090000"));

  // Berlin's summer time moves the series an hour in its local time, not in UTC.
  const std::string one = Export(data, kVcs, true)[0];
  const auto lines = Lines(one);
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines[3], "TZ:+01:00");
  EXPECT_EQ(Starting(one, "TZ:").size(), 1u);
  EXPECT_TRUE(Has(one, "DTSTART:20100107T000000Z"));
  EXPECT_TRUE(Has(one, "DTEND:20100107T003000Z"));
  EXPECT_TRUE(Has(one, "DALARM:20100106T235000Z; ; ;Reminder"));
  EXPECT_TRUE(Has(one, "RRULE:W1 TH #30"));
  EXPECT_TRUE(Has(one, "EXDATE:20100121T000000Z;20100527T000000Z"));
}
#endif

}  // namespace
