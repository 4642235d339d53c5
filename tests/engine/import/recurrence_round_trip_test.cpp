/*
 * Builds one store series for each recurrence type, interval and end setting in EverySeries,
 * exports them all into a single file in iCalendar 2.0 and in vCalendar 1.0, and checks the
 * reading side twice. The first test parses the text with the import harness and compares each
 * event's RecurrenceRule with the stored pattern. The second imports the file into a new store and
 * compares the resulting patterns. Subjects are the keys that join stored, written and read
 * series, so every generated name is distinct. VcsCanSay picks out the series the 1.0 export
 * leaves out, which both tests expect to be absent.
 */
#include <gtest/gtest.h>

#include "engine/export/recurrence_writer.h"

#include <map>
#include <string>
#include <vector>

#include "engine/core/calendar_version.h"
#include "engine/core/lumo_char_converter.h"
#include "engine/core/outlook/recurrence_pattern.h"
#include "engine/core/system_time_zone.h"
#include "engine/export/vcal_export.h"
#include "engine/import/vcal_import.h"
#include "platform/path_text.h"
#include "platform/utf.h"
#include "tests/engine/export/export_test_store.h"
#include "tests/engine/import/import_harness.h"
#include "tests/support/scripted_run.h"
#include "tests/support/temp_dir.h"

namespace {

using mirelo::OleDate;
using mirelo::outlook::RecurrenceType;
using mirelo::store::RecurrenceInput;
using mirelo::test::At;
using mirelo::test::ExportTestStore;

struct Series {
  std::u16string subject;
  OleDate start;
  RecurrenceInput pattern;
};

// A positive count ends the series after that many occurrences; zero or less gives a series
// without end.
RecurrenceInput Pattern(RecurrenceType type, int32_t interval, int32_t count) {
  RecurrenceInput pattern;
  pattern.type = type;
  pattern.interval = interval;
  // Every other series ends by its count, the others never.
  if (count > 0)
    pattern.occurrences = count;
  else
    pattern.noEnd = true;
  return pattern;
}

std::u16string Name(const std::string& text) { return platform::FromUtf8(text); }

// Every pattern type and interval the store keeps, each as its own series.
std::vector<Series> EverySeries() {
  // Every name spells out the type and its parameters, and the tests rely on these names being
  // distinct.
  std::vector<Series> all;
  int count = 0;
  const auto add = [&](const std::string& name, OleDate start, RecurrenceInput pattern) {
    all.push_back({Name(name), start, std::move(pattern)});
  };
  // Odd calls return 0, so no end; even calls return 3 + count % 7. Calls 2, 4 and 8 give 5, 7 and
  // 4 occurrences.
  const auto ends = [&] { return ++count % 2 ? 0 : 3 + count % 7; };
  for (int32_t interval = 1; interval <= 3; ++interval)
    add("daily/" + std::to_string(interval), At(2010, 3, 1, 9),
        Pattern(RecurrenceType::kDaily, interval, ends()));
  // Pairs of day-of-week mask and interval; some masks are several bits joined, such as 2 | 16 =
  // 18.
  const std::pair<int32_t, int32_t> weekly[] = {{2, 1},      {2 | 16, 2}, {62, 1},
                                                {1 | 64, 3}, {127, 2},    {42, 4}};
  for (const auto& [mask, interval] : weekly) {
    RecurrenceInput pattern = Pattern(RecurrenceType::kWeekly, interval, ends());
    pattern.dayOfWeekMask = mask;
    add("weekly/" + std::to_string(mask) + "/" + std::to_string(interval), At(2010, 3, 1, 9),
        pattern);
  }
  // Each monthly series starts on its own day in January 2010, which has all 31 days. Days 29 to
  // 31 are missing from some later months.
  for (const int32_t day : {1, 15, 29, 30, 31}) {
    for (int32_t interval = 1; interval <= 3; ++interval) {
      RecurrenceInput pattern = Pattern(RecurrenceType::kMonthly, interval, ends());
      pattern.dayOfMonth = day;
      add("monthly/" + std::to_string(day) + "/" + std::to_string(interval), At(2010, 1, day, 9),
          pattern);
    }
  }
  // The first to fourth and the last Tuesday of January 2010.
  const int tuesdays[] = {5, 12, 19, 26, 26};
  // The interval 1 + instance % 3 gives intervals of 2, 3, 1, 2 and 3 for instances 1 to 5.
  // Instance 5 starts on index 4 of the table, the same 26 January as instance 4.
  for (int32_t instance = 1; instance <= 5; ++instance) {
    RecurrenceInput pattern = Pattern(RecurrenceType::kMonthNth, 1 + instance % 3, ends());
    pattern.instance = instance;
    pattern.dayOfWeekMask = 4;
    add("month-nth/" + std::to_string(instance), At(2010, 1, tuesdays[instance - 1], 9), pattern);
  }
  // A mask with five bits set and instance 2: the kind of series the vCalendar 1.0 export refuses.
  RecurrenceInput weekdays = Pattern(RecurrenceType::kMonthNth, 1, ends());
  weekdays.instance = 2;
  weekdays.dayOfWeekMask = 62;
  add("month-nth/weekdays", At(2010, 1, 4, 9), weekdays);
  // The entry for 29 February starts in 2012, where that date exists.
  const struct {
    int32_t day, month, interval;
    OleDate start;
  } yearly[] = {{15, 3, 1, At(2010, 3, 15, 9)},
                {15, 3, 2, At(2010, 3, 15, 9)},
                {31, 12, 2, At(2010, 12, 31, 9)},
                {29, 2, 1, At(2012, 2, 29, 9)},
                {30, 4, 1, At(2010, 4, 30, 9)}};
  for (const auto& y : yearly) {
    RecurrenceInput pattern = Pattern(RecurrenceType::kYearly, y.interval, ends());
    pattern.dayOfMonth = y.day;
    pattern.monthOfYear = y.month;
    add("yearly/" + std::to_string(y.month) + "-" + std::to_string(y.day) + "/" +
            std::to_string(y.interval),
        y.start, pattern);
  }
  // Each entry is instance, mask, month and interval, with a start that the entry places in its
  // month.
  const struct {
    int32_t instance, mask, month, interval;
    OleDate start;
  } yearNth[] = {{4, 16, 11, 1, At(2010, 11, 25, 17)},
                 {5, 2, 5, 2, At(2010, 5, 31, 9)},
                 {1, 1, 1, 1, At(2010, 1, 3, 9)},
                 {2, 6, 6, 1, At(2010, 6, 7, 9)}};
  for (const auto& y : yearNth) {
    RecurrenceInput pattern = Pattern(RecurrenceType::kYearNth, y.interval, ends());
    pattern.instance = y.instance;
    pattern.dayOfWeekMask = y.mask;
    pattern.monthOfYear = y.month;
    add("year-nth/" + std::to_string(y.month) + "/" + std::to_string(y.instance) + "/" +
            std::to_string(y.mask) + "/" + std::to_string(y.interval),
        y.start, pattern);
  }
  return all;
}

// The temporary directory is removed when the function returns, so the file is read before then.
// Anything other than exactly one written file is reported and returns empty text.
std::string ExportAll(ExportTestStore& data, mirelo::CalendarVersion version) {
  mirelo::test::TempDir dir;
  mirelo::ExportOptions options;
  options.folder = data.store->DefaultCalendar();
  options.directory = platform::PathToText(dir.path());
  options.encoding = u"UTF-8";
  options.version = version;
  options.oneFile = true;
  mirelo::LumoCharConverter converter(
      mirelo::SupportedEncodingsList({{u"UTF-8", u"UTF-8", 65001}}));
  mirelo::CvCalExport exporter;
  exporter.OutlookVersion = 9;
  exporter.Connect(*data.store->Redemption(), converter);
  mirelo::test::ScriptedRun ui;
  const auto summary = exporter.Run(options, std::nullopt, nullptr, ui);
  if (!summary || summary->fileNames.size() != 1) {
    ADD_FAILURE() << "the export wrote no single file";
    return {};
  }
  return mirelo::test::ReadFile(summary->FilePath(0));
}

// The vCalendar 1.0 export refuses a series of several weekdays' n-th (that grammar
// would read it as the n-th of each weekday) and the 29th or 30th of a series that
// meets a shorter February (its readers would skip that month).
bool VcsCanSay(mirelo::outlook::RecurrencePattern& pattern) {
  // Both checks must pass for the series to appear in a vCalendar 1.0 file.
  return mirelo::VCalendarCanSay(pattern) && mirelo::VCalendarCanSayDay(pattern);
}

// Every series the store keeps is written in both grammars and read back by the
// import to the pattern it was stored with.
TEST(RecurrenceRoundTrip, TheImportReadsBackEveryPatternTheExportWrites) {
  ExportTestStore data;
  const auto series = EverySeries();
  for (const auto& s : series) {
    auto input = ExportTestStore::Item(s.subject, s.start, 30);
    input.recurrence = s.pattern;
    data.Add(input);
  }
  for (const auto version :
       {mirelo::CalendarVersion::kICalendar20, mirelo::CalendarVersion::kVCalendar10}) {
    const bool ics = version == mirelo::CalendarVersion::kICalendar20;
    const std::string text = ExportAll(data, version);
    const mirelo::test::ParsedFile file(text, ics ? "all.ics" : "all.vcs");
    std::map<std::u16string, mirelo::RecurrenceRule> read;
    for (const auto& event : file.events.events)
      if (event.Summary) read[*event.Summary] = event.Rule;
    for (const auto& s : series) {
      const std::string name = platform::ToUtf8(s.subject) + (ics ? " (.ics)" : " (.vcs)");
      const auto item = data.Find(s.subject);
      ASSERT_TRUE(item) << name;
      const auto pattern = item->GetRecurrencePattern();
      // A series the 1.0 export refuses must not appear in the file at all.
      if (!ics && !VcsCanSay(*pattern)) {
        EXPECT_EQ(read.count(s.subject), 0u) << name;
        continue;
      }
      ASSERT_EQ(read.count(s.subject), 1u) << name;
      const mirelo::RecurrenceRule& rule = read.at(s.subject);
      const auto start = *mirelo::SplitOleDate(s.start);
      const RecurrenceType type = pattern->RecurrenceType();
      EXPECT_EQ(rule.RecurrenceType, type) << name;
      EXPECT_EQ(rule.Interval, pattern->Interval()) << name;
      // No end is an absent count in iCalendar and "#0" in vCalendar 1.0.
      EXPECT_EQ(rule.Occurrences, pattern->NoEndDate() ? (ics ? -1 : 0) : pattern->Occurrences())
          << name;
      // Every series here ends by count or not at all, so no end date is ever written.
      EXPECT_EQ(rule.PatternEndDate, "") << name;
      const bool nth = type == RecurrenceType::kMonthNth || type == RecurrenceType::kYearNth;
      // Fields that don't belong to the pattern type are expected to read back as 0.
      EXPECT_EQ(rule.Instance, nth ? pattern->Instance() : 0) << name;
      EXPECT_EQ(rule.DayOfWeekMask,
                type == RecurrenceType::kWeekly || nth ? pattern->DayOfWeekMask() : 0)
          << name;
      EXPECT_EQ(rule.DayOfMonth, type == RecurrenceType::kMonthly || type == RecurrenceType::kYearly
                                     ? pattern->DayOfMonth()
                                     : 0)
          << name;
      // A yearly series in vCalendar 1.0 is a monthly one every 12 months: it names
      // no month, and the item is created in the month of its start, the stored one.
      const int32_t month = type == RecurrenceType::kYearly || type == RecurrenceType::kYearNth
                                ? pattern->MonthOfYear()
                                : 0;
      if (!ics && month == start.month)
        EXPECT_EQ(rule.MonthOfYear, 0) << name;
      else
        EXPECT_EQ(rule.MonthOfYear, month) << name;
    }
    EXPECT_FALSE(file.log.Has(mirelo::kLevelWarning, "")) << text;
  }
}

// The same files imported into an empty store give every series its stored pattern
// again, the month of a vCalendar 1.0 yearly series taken from its start.
TEST(RecurrenceRoundTrip, ImportedSeriesKeepTheirStoredPattern) {
  // Each version is imported into its own new store in its own temporary directory, so the two
  // imports don't mix.
  ExportTestStore data;
  const auto series = EverySeries();
  for (const auto& s : series) {
    auto input = ExportTestStore::Item(s.subject, s.start, 30);
    input.recurrence = s.pattern;
    data.Add(input);
  }
  for (const auto version :
       {mirelo::CalendarVersion::kICalendar20, mirelo::CalendarVersion::kVCalendar10}) {
    const bool ics = version == mirelo::CalendarVersion::kICalendar20;
    mirelo::test::TempDir dir;
    const auto file = dir / (ics ? "all.ics" : "all.vcs");
    mirelo::test::WriteFile(file, ExportAll(data, version));
    const auto target = mirelo::store::CalendarStore::Open(dir / "imported.mirelo");
    mirelo::LumoCharConverter converter(
        mirelo::SupportedEncodingsList({{u"UTF-8", u"UTF-8", 65001}}));
    mirelo::CvCalImport importer;
    importer.Connect(*target->Redemption(), converter);
    mirelo::ImportOptions options;
    options.paths = {platform::PathToText(file)};
    options.folder = target->DefaultCalendar();
    // The file's dates are read in the system zone, as the other import tests do.
    mirelo::GetSystemTimezone(options.defaultZone);
    mirelo::test::ScriptedRun ui;
    ASSERT_TRUE(importer.Run(options, std::nullopt, ui));
    std::map<std::u16string, std::shared_ptr<mirelo::outlook::AppointmentItem>> imported;
    const auto items = target->DefaultCalendar()->GetItems();
    for (auto item = items->GetFirst(); item; item = items->GetNext())
      imported[item->Subject()] = std::dynamic_pointer_cast<mirelo::outlook::AppointmentItem>(item);
    for (const auto& s : series) {
      const std::string name = platform::ToUtf8(s.subject) + (ics ? " (.ics)" : " (.vcs)");
      const auto stored = data.Find(s.subject)->GetRecurrencePattern();
      // Series the 1.0 export leaves out are not looked for in the import.
      if (!ics && !VcsCanSay(*stored)) continue;
      ASSERT_EQ(imported.count(s.subject), 1u) << name;
      ASSERT_TRUE(imported.at(s.subject)->IsRecurring()) << name;
      const auto read = imported.at(s.subject)->GetRecurrencePattern();
      EXPECT_EQ(read->RecurrenceType(), stored->RecurrenceType()) << name;
      EXPECT_EQ(read->Interval(), stored->Interval()) << name;
      EXPECT_EQ(read->DayOfWeekMask(), stored->DayOfWeekMask()) << name;
      EXPECT_EQ(read->DayOfMonth(), stored->DayOfMonth()) << name;
      EXPECT_EQ(read->Instance(), stored->Instance()) << name;
      EXPECT_EQ(read->MonthOfYear(), stored->MonthOfYear()) << name;
      EXPECT_EQ(read->NoEndDate(), stored->NoEndDate()) << name;
      // The count is compared only for series that end; for the others NoEndDate already matched.
      if (!stored->NoEndDate()) {
        EXPECT_EQ(read->Occurrences(), stored->Occurrences()) << name;
      }
    }
  }
}

}  // namespace
