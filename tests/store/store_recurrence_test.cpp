#include <gtest/gtest.h>

#include <cstring>

#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/appointment_time_zone.h"
#include "engine/core/ole_date.h"
#include "engine/core/outlook/com_error.h"
#include "engine/core/outlook/folder.h"
#include "engine/core/outlook/items.h"
#include "engine/core/outlook/named_properties.h"
#include "engine/core/outlook/recipient.h"
#include "engine/core/outlook/recipients.h"
#include "engine/core/outlook/recurrence_exception.h"
#include "engine/core/outlook/recurrence_exceptions.h"
#include "engine/core/outlook/recurrence_pattern.h"
#include "engine/core/outlook/redemption_factory.h"
#include "engine/core/outlook/safe_appointment_item.h"
#include "engine/core/system_time_zone.h"
#include "engine/core/time_zone_conversion.h"
#include "platform/locale_format.h"
#include "store/calendar_store.h"
#include "store/database.h"
#include "tests/store/schema5_layout.h"
#include "tests/support/environment.h"
#include "tests/support/ole_date_text.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace mirelo::outlook;
using mirelo::TimeZoneRule;
using mirelo::store::CalendarStore;

using mirelo::test::Date;
using mirelo::test::Text;

class StoreRecurrence : public ::testing::Test {
 protected:
  StoreRecurrence() {
    platform::OverrideUserDateTimeFormat(
        platform::DateTimeFormat{u"M/d/yyyy", u"h:mm:ss tt", u"AM", u"PM"});
  }
  ~StoreRecurrence() override { platform::OverrideUserDateTimeFormat(std::nullopt); }

  std::shared_ptr<AppointmentItem> NewItem(const std::u16string& subject, double start,
                                           int minutes) {
    auto item = std::dynamic_pointer_cast<AppointmentItem>(Items()->Add(ItemType::Appointment));
    item->SetSubject(subject);
    item->SetStart(start);
    item->SetDuration(minutes);
    return item;
  }
  std::shared_ptr<mirelo::outlook::Items> Items() { return store_->DefaultCalendar()->GetItems(); }

  // Every item of the calendar with its recurrences, as the import's occurrence
  // listing walks them: "start" or "start>end" (end only when asked), in order.
  std::vector<std::string> Walk(const std::u16string& filter = {}, bool ends = false) {
    auto items = Items();
    items->Sort(u"[Start]", false);
    items->SetIncludeRecurrences(true);
    if (!filter.empty()) items = items->Restrict(filter);
    std::vector<std::string> starts;
    for (auto item = items->GetFirst(); item; item = items->GetNext()) {
      const auto appointment = std::dynamic_pointer_cast<AppointmentItem>(item);
      starts.push_back(Text(appointment->Start()) + (ends ? ">" + Text(appointment->End()) : ""));
      if (starts.size() > 1000) break;  // a runaway walk fails instead of hanging
    }
    return starts;
  }

#ifndef _WIN32
  mirelo::test::ScopedEnvironment tz_{"TZ", "Europe/Berlin"};
#endif
  mirelo::test::TempDir dir_;
  std::shared_ptr<CalendarStore> store_ = CalendarStore::Open(dir_ / "store.mirelo");
};

struct PatternCase {
  const char* name;
  double start;
  std::function<void(RecurrencePattern&)> set;
  std::vector<std::string> expected;  // dates of the occurrences, 10:00 each
};

// Hand-checked against a calendar. Each case documents how Outlook reads a pattern.
const PatternCase kPatterns[] = {
    {"DailyEveryTwoDays",
     Date(2010, 6, 7, 10),
     [](RecurrencePattern& p) {
       p.SetRecurrenceType(RecurrenceType::kDaily);
       p.SetInterval(2);
       p.SetOccurrences(4);
     },
     {"2010-06-07", "2010-06-09", "2010-06-11", "2010-06-13"}},
    // "Every weekday": daily with a weekday mask, which Outlook reports with interval 0.
    {"DailyEveryWeekday",
     Date(2010, 6, 4, 10),
     [](RecurrencePattern& p) {
       p.SetRecurrenceType(RecurrenceType::kDaily);
       p.SetDayOfWeekMask(62);
       EXPECT_EQ(p.Interval(), 0);
       p.SetOccurrences(4);
     },
     {"2010-06-04", "2010-06-07", "2010-06-08", "2010-06-09"}},
    {"WeeklyEveryTwoWeeksMondayThursday",
     Date(2010, 6, 7, 10),
     [](RecurrencePattern& p) {
       p.SetRecurrenceType(RecurrenceType::kWeekly);
       p.SetInterval(2);
       p.SetDayOfWeekMask(2 | 16);
       p.SetOccurrences(5);
     },
     {"2010-06-07", "2010-06-10", "2010-06-21", "2010-06-24", "2010-07-05"}},
    // Weekly with interval 0 recurs every week (the export writes it as DAILY;BYDAY).
    {"WeeklyIntervalZeroIsEveryWeek",
     Date(2010, 6, 1, 10),
     [](RecurrencePattern& p) {
       p.SetRecurrenceType(RecurrenceType::kWeekly);
       p.SetInterval(0);
       p.SetOccurrences(3);
     },
     {"2010-06-01", "2010-06-08", "2010-06-15"}},
    // Day 31 falls on the last day of shorter months.
    {"MonthlyOnDay31",
     Date(2010, 1, 31, 10),
     [](RecurrencePattern& p) {
       p.SetRecurrenceType(RecurrenceType::kMonthly);
       EXPECT_EQ(p.DayOfMonth(), 31);
       p.SetOccurrences(4);
     },
     {"2010-01-31", "2010-02-28", "2010-03-31", "2010-04-30"}},
    // Instance 5 is the last such weekday of the month.
    {"MonthNthLastFriday",
     Date(2010, 1, 29, 10),
     [](RecurrencePattern& p) {
       p.SetRecurrenceType(RecurrenceType::kMonthNth);
       p.SetInstance(5);
       p.SetDayOfWeekMask(32);
       p.SetOccurrences(3);
     },
     {"2010-01-29", "2010-02-26", "2010-03-26"}},
    {"MonthNthSecondTuesdayEveryTwoMonths",
     Date(2010, 1, 12, 10),
     [](RecurrencePattern& p) {
       p.SetRecurrenceType(RecurrenceType::kMonthNth);
       EXPECT_EQ(p.Instance(), 2);
       EXPECT_EQ(p.DayOfWeekMask(), 4);
       p.SetInterval(2);
       p.SetOccurrences(3);
     },
     {"2010-01-12", "2010-03-09", "2010-05-11"}},
    // 29 February falls on 28 February in common years.
    {"YearlyOnLeapDay",
     Date(2008, 2, 29, 10),
     [](RecurrencePattern& p) {
       p.SetRecurrenceType(RecurrenceType::kYearly);
       EXPECT_EQ(p.DayOfMonth(), 29);
       EXPECT_EQ(p.MonthOfYear(), 2);
       p.SetOccurrences(5);
     },
     {"2008-02-29", "2009-02-28", "2010-02-28", "2011-02-28", "2012-02-29"}},
    {"YearNthFourthThursdayOfNovember",
     Date(2010, 11, 25, 10),
     [](RecurrencePattern& p) {
       p.SetRecurrenceType(RecurrenceType::kYearNth);
       EXPECT_EQ(p.Instance(), 4);
       EXPECT_EQ(p.DayOfWeekMask(), 16);
       EXPECT_EQ(p.MonthOfYear(), 11);
       p.SetOccurrences(3);
     },
     {"2010-11-25", "2011-11-24", "2012-11-22"}},
    // A start in the fifth week of its month defaults to "the last" such weekday.
    {"MonthNthDefaultsToLastInTheFifthWeek",
     Date(2010, 6, 29, 10),
     [](RecurrencePattern& p) {
       p.SetRecurrenceType(RecurrenceType::kMonthNth);
       EXPECT_EQ(p.Instance(), 5);
       p.SetOccurrences(3);
     },
     {"2010-06-29", "2010-07-27", "2010-08-31"}},
    // A start that is no occurrence moves to the first one, as in Outlook.
    {"StartMovesToTheFirstOccurrence",
     Date(2010, 6, 8, 10),
     [](RecurrencePattern& p) {
       p.SetRecurrenceType(RecurrenceType::kWeekly);
       p.SetDayOfWeekMask(2);
       p.SetPatternEndDate(Date(2010, 6, 28));
     },
     {"2010-06-14", "2010-06-21", "2010-06-28"}},
};

class StoreRecurrencePatterns : public StoreRecurrence,
                                public ::testing::WithParamInterface<PatternCase> {};

TEST_P(StoreRecurrencePatterns, ExpandToTheHandCheckedDates) {
  const PatternCase& c = GetParam();
  auto item = NewItem(u"Series", c.start, 60);
  auto pattern = item->GetRecurrencePattern();
  c.set(*pattern);
  item->Save();
  std::vector<std::string> expected;
  for (const auto& day : c.expected) expected.push_back(day + " 10:00");
  EXPECT_EQ(Walk(), expected);
  EXPECT_EQ(Text(pattern->PatternEndDate()), c.expected.back() + " 00:00");
  EXPECT_EQ(pattern->Occurrences(), static_cast<int32_t>(c.expected.size()));
  EXPECT_EQ(Text(item->Start()), expected.front());
  EXPECT_EQ(item->RecurrenceState(), RecurrenceState::kMaster);
}

INSTANTIATE_TEST_SUITE_P(Types, StoreRecurrencePatterns, ::testing::ValuesIn(kPatterns),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(StoreRecurrence, PlainItemBecomesWeeklyOnItsWeekdayWithoutEnd) {
  auto item = NewItem(u"Plain", Date(2010, 6, 9, 14, 30), 30);  // a Wednesday
  EXPECT_FALSE(item->IsRecurring());
  auto pattern = item->GetRecurrencePattern();
  EXPECT_TRUE(item->IsRecurring());
  EXPECT_EQ(pattern->RecurrenceType(), RecurrenceType::kWeekly);
  EXPECT_EQ(pattern->Interval(), 1);
  EXPECT_EQ(pattern->DayOfWeekMask(), 8);
  EXPECT_TRUE(pattern->NoEndDate());
  EXPECT_EQ(Text(pattern->PatternStartDate()), "2010-06-09 00:00");
  EXPECT_EQ(Text(pattern->StartTime()), "1899-12-30 14:30");
  EXPECT_EQ(pattern->Parent()->Subject(), u"Plain");
  EXPECT_THROW(pattern->SetRecurrenceType(static_cast<RecurrenceType>(4)), ComError);
  EXPECT_THROW(pattern->SetDayOfMonth(32), ComError);
  // A series without end: a month of it, far from its start, is listed.
  item->Save();
  const auto far = Walk(u"[Start] >= \"1/1/2400 12:00 AM\" And [Start] <= \"1/31/2400 11:59 PM\"");
  EXPECT_EQ(far, (std::vector<std::string>{"2400-01-05 14:30", "2400-01-12 14:30",
                                           "2400-01-19 14:30", "2400-01-26 14:30"}));
  item->ClearRecurrencePattern();
  item->Save();
  EXPECT_EQ(Walk(), std::vector<std::string>{"2010-06-09 14:30"});
}

// A weekly series at 09:00 in its own zone keeps 09:00 there across both daylight
// saving changes of that zone, while the system runs in another zone.
TEST_F(StoreRecurrence, WeeklySeriesKeepsItsWallClockAcrossDaylightSavingChanges) {
  const auto rule = [](int32_t bias, uint16_t stdMonth, uint16_t stdWeek, uint16_t dstMonth,
                       uint16_t dstWeek) {
    TimeZoneRule r;
    r.Bias = bias;
    r.DaylightBias = -60;
    r.StandardDate = {0, stdMonth, 0, stdWeek, 2, 0, 0, 0};
    r.DaylightDate = {0, dstMonth, 0, dstWeek, 2, 0, 0, 0};
    return r;
  };
  const TimeZoneRule eastern = rule(300, 11, 1, 3, 2);  // US: 14 March, 7 November 2010
  const TimeZoneRule chile = rule(240, 3, 2, 10, 2);    // another zone with daylight time
  TimeZoneRule system;
  mirelo::GetSystemTimezone(system);
  const TimeZoneRule zone = mirelo::SameTimezoneRules(system, eastern) ? chile : eastern;
  ASSERT_FALSE(mirelo::SameTimezoneRules(system, zone));

  auto item = NewItem(u"Standup", Date(2010, 1, 4, 9, 0), 30);
  auto mapi = store_->Redemption()->CreateMapiUtils();
  ASSERT_EQ(mirelo::SetAppointmentTimezone(item, mapi, zone, u"Its own zone"), 0);
  auto pattern = item->GetRecurrencePattern();
  pattern->SetRecurrenceType(RecurrenceType::kWeekly);
  pattern->SetNoEndDate(true);
  item->Save();

  std::set<int> utcHours;
  auto items = Items();
  items->Sort(u"[Start]", false);
  items->SetIncludeRecurrences(true);
  items = items->Restrict(u"[Start] >= '1/1/2010 12:00 AM' And [Start] <= '12/31/2010 11:59 PM'");
  int count = 0;
  for (auto it = items->GetFirst(); it; it = items->GetNext()) {
    const auto occurrence = std::dynamic_pointer_cast<AppointmentItem>(it);
    const double utc = mirelo::LocalToUtcSystem(occurrence->Start());
    const auto own = mirelo::SplitOleDate(mirelo::UtcToLocal(zone, utc));
    ASSERT_TRUE(own);
    EXPECT_EQ(own->hour, 9) << Text(occurrence->Start());
    EXPECT_EQ(own->minute, 0);
    EXPECT_EQ(occurrence->Duration(), 30);
    EXPECT_EQ(occurrence->EntryID(), item->EntryID());
    EXPECT_EQ(occurrence->RecurrenceState(), RecurrenceState::kOccurrence);
    utcHours.insert(mirelo::SplitOleDate(utc)->hour);
    ++count;
  }
  EXPECT_EQ(count, 52);            // the Mondays of 2010
  EXPECT_EQ(utcHours.size(), 2u);  // both offsets of the zone were met
}

// An all-day series keeps the days Outlook shows, midnight to midnight, whatever
// zone the item carries and across every clock change of the year.
TEST_F(StoreRecurrence, AllDaySeriesKeepsItsDaysWhateverItsZone) {
  TimeZoneRule eastern;
  eastern.Bias = 300;
  eastern.DaylightBias = -60;
  eastern.StandardDate = {0, 11, 0, 1, 2, 0, 0, 0};
  eastern.DaylightDate = {0, 3, 0, 2, 2, 0, 0, 0};
  TimeZoneRule tokyo;
  tokyo.Bias = -540;
  for (const TimeZoneRule& zone : {eastern, tokyo}) {
    auto item = NewItem(u"Day off", Date(2010, 1, 4), 24 * 60);
    auto mapi = store_->Redemption()->CreateMapiUtils();
    ASSERT_EQ(mirelo::SetAppointmentTimezone(item, mapi, zone, u"Its own zone"), 0);
    // The zone keeps the item's wall clock in the zone; the day is the system's.
    item->SetStart(Date(2010, 1, 4));
    item->SetDuration(24 * 60);
    item->SetAllDayEvent(true);
    auto pattern = item->GetRecurrencePattern();
    pattern->SetRecurrenceType(RecurrenceType::kWeekly);
    pattern->SetNoEndDate(true);
    item->Save();
    pattern->GetOccurrence(Date(2010, 3, 8))->Delete();

    auto items = Items();
    items->Sort(u"[Start]", false);
    items->SetIncludeRecurrences(true);
    items = items->Restrict(u"[Start] >= '1/1/2010 12:00 AM' And [Start] <= '12/31/2010 11:59 PM'");
    int count = 0;
    for (auto it = items->GetFirst(); it; it = items->GetNext()) {
      const auto occurrence = std::dynamic_pointer_cast<AppointmentItem>(it);
      const auto start = mirelo::SplitOleDate(occurrence->Start());
      const auto end = mirelo::SplitOleDate(occurrence->End());
      ASSERT_TRUE(start && end);
      EXPECT_EQ(start->hour * 60 + start->minute, 0) << Text(occurrence->Start());
      EXPECT_EQ(end->hour * 60 + end->minute, 0) << Text(occurrence->End());
      EXPECT_DOUBLE_EQ(occurrence->End() - occurrence->Start(), 1.0) << Text(occurrence->Start());
      ++count;
    }
    EXPECT_EQ(count, 51);  // the Mondays of 2010 but one
    item->Delete();
  }
}

// An all-day item whose first day the pattern moves past a clock change still ends
// at midnight (the fixture's zone changes its clocks on 28 March 2010).
TEST_F(StoreRecurrence, AllDayFirstOccurrenceMovedAcrossAClockChangeEndsAtMidnight) {
  auto item = NewItem(u"Leave", Date(2010, 3, 26), 24 * 60);
  item->SetAllDayEvent(true);
  auto pattern = item->GetRecurrencePattern();
  pattern->SetRecurrenceType(RecurrenceType::kWeekly);
  pattern->SetDayOfWeekMask(1);  // Sundays: the series starts on 28 March, of 23 hours
  pattern->SetOccurrences(2);
  item->Save();
  EXPECT_EQ(Text(item->Start()), "2010-03-28 00:00");
  EXPECT_EQ(Text(item->End()), "2010-03-29 00:00");
}

TEST_F(StoreRecurrence, DeletedAndMovedOccurrencesAreExceptions) {
  auto item = NewItem(u"Review", Date(2010, 6, 7, 10, 0), 60);
  auto pattern = item->GetRecurrencePattern();
  pattern->SetRecurrenceType(RecurrenceType::kWeekly);
  pattern->SetOccurrences(5);
  item->Save();

  pattern->GetOccurrence(Date(2010, 6, 14, 10, 0))->Delete();
  auto moved = pattern->GetOccurrence(Date(2010, 6, 21, 10, 0));
  moved->SetStart(Date(2010, 6, 22, 11, 0));
  moved->Save();
  EXPECT_EQ(moved->RecurrenceState(), RecurrenceState::kException);

  EXPECT_EQ(Walk({}, true),
            (std::vector<std::string>{
                "2010-06-07 10:00>2010-06-07 11:00", "2010-06-22 11:00>2010-06-22 12:00",
                "2010-06-28 10:00>2010-06-28 11:00", "2010-07-05 10:00>2010-07-05 11:00"}));

  // Read back from the file.
  store_.reset();
  store_ = CalendarStore::Open(dir_ / "store.mirelo");
  auto master = std::dynamic_pointer_cast<AppointmentItem>(Items()->Item(1));
  auto exceptions = master->GetRecurrencePattern()->Exceptions();
  ASSERT_EQ(exceptions->Count(), 2);
  EXPECT_TRUE(exceptions->Item(1)->Deleted());
  EXPECT_EQ(Text(exceptions->Item(1)->OriginalDate()), "2010-06-14 10:00");
  EXPECT_THROW(exceptions->Item(1)->GetAppointmentItem(), ComError);
  EXPECT_FALSE(exceptions->Item(2)->Deleted());
  EXPECT_EQ(Text(exceptions->Item(2)->OriginalDate()), "2010-06-21 10:00");
  const auto changed = exceptions->Item(2)->GetAppointmentItem();
  EXPECT_EQ(Text(changed->Start()), "2010-06-22 11:00");
  EXPECT_EQ(Text(changed->End()), "2010-06-22 12:00");
  EXPECT_THROW(exceptions->Item(3), ComError);

  // No occurrence at these dates: another day, another minute, a deleted one.
  pattern = master->GetRecurrencePattern();
  for (const double date : {Date(2010, 6, 15, 10, 0), Date(2010, 6, 7, 10, 1),
                            Date(2010, 6, 14, 10, 0), Date(2010, 7, 12, 10, 0)})
    EXPECT_THROW(pattern->GetOccurrence(date), ComError) << Text(date);

  // A moved occurrence moves again (found at its new place), may not pass another
  // one, and can be deleted.
  auto again = pattern->GetOccurrence(Date(2010, 6, 22, 11, 0));
  again->SetStart(Date(2010, 6, 29, 9, 0));
  EXPECT_THROW(again->Save(), ComError);
  again->SetStart(Date(2010, 6, 23, 9, 0));
  again->Save();
  pattern->GetOccurrence(Date(2010, 6, 23, 9, 0))->Delete();
  exceptions = master->GetRecurrencePattern()->Exceptions();
  ASSERT_EQ(exceptions->Count(), 2);
  EXPECT_TRUE(exceptions->Item(2)->Deleted());
  EXPECT_EQ(Walk(),
            (std::vector<std::string>{"2010-06-07 10:00", "2010-06-28 10:00", "2010-07-05 10:00"}));
}

// A save writes what its handle changed: two handles of one series, each changing
// something else, both keep their change, and saving an unchanged handle puts back
// nothing that another has saved.
TEST_F(StoreRecurrence, HandlesOfOneSeriesKeepEachOthersChanges) {
  auto item = NewItem(u"Review", Date(2010, 6, 7, 10, 0), 60);
  item->GetRecipients()->Add(u"ana@example.rs");
  item->GetRecipients()->Add(u"bo@example.se");
  auto pattern = item->GetRecurrencePattern();
  pattern->SetRecurrenceType(RecurrenceType::kWeekly);
  pattern->SetOccurrences(5);
  item->Save();
  pattern->GetOccurrence(Date(2010, 6, 14, 10, 0))->Delete();

  const auto load = [&] { return std::dynamic_pointer_cast<AppointmentItem>(Items()->Item(1)); };
  auto first = load(), second = load(), idle = load();
  first->GetRecurrencePattern()->GetOccurrence(Date(2010, 6, 21, 10, 0))->Delete();
  auto moved = first->GetRecurrencePattern()->GetOccurrence(Date(2010, 6, 28, 10, 0));
  moved->SetStart(Date(2010, 6, 29, 8, 0));
  moved->SetSubject(u"Review, moved");
  moved->Save();
  second->SetLocation(u"Room 2");
  second->GetRecipients()->Remove(1);
  second->Save();
  idle->Save();

  store_.reset();
  store_ = CalendarStore::Open(dir_ / "store.mirelo");
  const auto back = load();
  EXPECT_EQ(back->Location(), u"Room 2");
  ASSERT_EQ(back->GetRecipients()->Count(), 1);
  EXPECT_EQ(back->GetRecipients()->Item(1)->Address(), u"bo@example.se");
  EXPECT_EQ(Walk({}, true), (std::vector<std::string>{"2010-06-07 10:00>2010-06-07 11:00",
                                                      "2010-06-29 08:00>2010-06-29 09:00",
                                                      "2010-07-05 10:00>2010-07-05 11:00"}));
  EXPECT_EQ(back->GetRecurrencePattern()->Exceptions()->Count(), 3);

  // Undone in one save: the series, its exceptions and a property go.
  back->ClearRecurrencePattern();
  back->SetLocation(u"");
  back->Save();
  store_.reset();
  store_ = CalendarStore::Open(dir_ / "store.mirelo");
  EXPECT_FALSE(load()->IsRecurring());
  EXPECT_EQ(load()->Location(), u"");
  EXPECT_EQ(Walk(), (std::vector<std::string>{"2010-06-07 10:00"}));
}

// A walk over a range passes over the series whose days lie elsewhere, but not over
// one whose occurrence was moved into the range from its edge; the spans of an
// upgraded store are those a new one keeps.
TEST_F(StoreRecurrence, AWalkOverARangeFindsEverySeriesThatMeetsIt) {
  auto weekly = NewItem(u"Weekly", Date(2010, 6, 7, 10, 0), 60);
  weekly->GetRecurrencePattern()->SetOccurrences(5);
  weekly->Save();
  auto first = weekly->GetRecurrencePattern()->GetOccurrence(Date(2010, 6, 7, 10, 0));
  first->SetStart(Date(2010, 6, 4, 9, 0));
  first->Save();
  auto last = weekly->GetRecurrencePattern()->GetOccurrence(Date(2010, 7, 5, 10, 0));
  last->SetStart(Date(2010, 7, 9, 10, 0));
  last->Save();
  auto old = NewItem(u"Old", Date(1990, 1, 1, 8, 0), 30);
  old->GetRecurrencePattern()->SetRecurrenceType(RecurrenceType::kDaily);
  old->GetRecurrencePattern()->SetOccurrences(3);
  old->Save();
  auto open = NewItem(u"Open", Date(2000, 1, 20, 12, 0), 30);
  open->GetRecurrencePattern()->SetRecurrenceType(RecurrenceType::kMonthly);
  open->Save();

  const auto range = [](const char* from, const char* to) {
    return u"[Start] >= \"" + std::u16string(from, from + std::strlen(from)) +
           u"\" And [Start] <= \"" + std::u16string(to, to + std::strlen(to)) + u"\"";
  };
  const struct {
    const char* from;
    const char* to;
    std::vector<std::string> starts;
  } cases[] = {
      {"6/3/2010 12:00 AM", "6/5/2010 11:59 PM", {"2010-06-04 09:00"}},
      {"7/8/2010 12:00 AM", "7/10/2010 11:59 PM", {"2010-07-09 10:00"}},
      {"7/4/2010 12:00 AM", "7/6/2010 11:59 PM", {}},
      {"1/1/1990 12:00 AM",
       "1/31/1990 11:59 PM",
       {"1990-01-01 08:00", "1990-01-02 08:00", "1990-01-03 08:00"}},
      {"1/19/2030 12:00 AM", "1/21/2030 11:59 PM", {"2030-01-20 12:00"}},
  };
  const auto walkAll = [&] {
    std::vector<std::vector<std::string>> walks;
    for (const auto& c : cases) walks.push_back(Walk(range(c.from, c.to)));
    return walks;
  };
  const auto walks = walkAll();
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(walks[i], cases[i].starts) << i;

  const auto spans = [&] {
    mirelo::store::Database database(dir_ / "store.mirelo");
    mirelo::store::Statement rows(
        database, "SELECT item_id, first_day, ifnull(last_day, 'open') FROM recurrence");
    std::vector<std::string> all;
    while (rows.Step()) all.push_back(rows.Text(0) + " " + rows.Text(1) + " " + rows.Text(2));
    return all;
  };
  const auto kept = spans();
  store_.reset();
  {
    mirelo::store::Database database(dir_ / "store.mirelo");
    mirelo::test::LayOutAsSchema5(database);
    database.Execute(
        "DROP INDEX series_by_span; ALTER TABLE recurrence DROP COLUMN first_day; "
        "ALTER TABLE recurrence DROP COLUMN last_day; PRAGMA user_version = 4;");
  }
  store_ = CalendarStore::Open(dir_ / "store.mirelo");
  EXPECT_EQ(spans(), kept);
  EXPECT_EQ(walkAll(), walks);
}

// An occurrence as the fields an occurrence may hold of its own show it.
std::string Fields(AppointmentItem& item) {
  const auto utf8 = [](const std::u16string& text) {
    return std::string(text.begin(), text.end());
  };
  return Text(item.Start()) + "|" + utf8(item.Subject()) + "|" + utf8(item.Location()) + "|" +
         utf8(item.Body()) + "|" +
         (item.ReminderSet() ? std::to_string(item.ReminderMinutesBeforeStart()) : "-") + "|" +
         std::to_string(static_cast<int32_t>(item.BusyStatus()));
}

// An occurrence changed in its subject, location, body, reminder or busy status
// keeps that as its own, read back however it is reached; what it shares with the
// series follows the series.
TEST_F(StoreRecurrence, ChangedOccurrencesKeepTheirOwnFields) {
  auto item = NewItem(u"Review", Date(2010, 6, 7, 10, 0), 60);
  item->SetLocation(u"Room 1");
  item->SetBody(u"Series");
  item->SetReminderSet(true);
  item->SetReminderMinutesBeforeStart(15);
  auto pattern = item->GetRecurrencePattern();
  pattern->SetOccurrences(4);
  item->Save();

  auto first = pattern->GetOccurrence(Date(2010, 6, 14, 10, 0));
  first->SetSubject(u"Short review");
  first->SetLocation(u"Room 2");
  first->SetBody(u"Only this one");
  first->SetReminderSet(false);
  first->SetBusyStatus(BusyStatus::kFree);
  EXPECT_FALSE(first->Saved());
  EXPECT_EQ(Fields(*first), "2010-06-14 10:00|Short review|Room 2|Only this one|-|0");
  first->Save();
  EXPECT_EQ(first->RecurrenceState(), RecurrenceState::kException);
  // Moved and changed at once; a location set to the series' own stays the series'.
  auto second = pattern->GetOccurrence(Date(2010, 6, 21, 10, 0));
  second->SetStart(Date(2010, 6, 22, 9, 0));
  second->SetReminderMinutesBeforeStart(30);
  second->SetLocation(u"Room 1");
  second->Save();
  EXPECT_THROW(second->SetCategories(u"Business"), ComError);

  // The series changes afterwards: only what an occurrence does not hold of its own
  // follows.
  item->SetSubject(u"Weekly review");
  item->SetLocation(u"Room 3");
  item->Save();

  const std::vector<std::string> expected = {
      "2010-06-07 10:00|Weekly review|Room 3|Series|15|2",
      "2010-06-14 10:00|Short review|Room 2|Only this one|-|0",
      "2010-06-22 09:00|Weekly review|Room 3|Series|30|2",
      "2010-06-28 10:00|Weekly review|Room 3|Series|15|2",
  };
  const auto walk = [&] {
    auto items = Items();
    items->Sort(u"[Start]", false);
    items->SetIncludeRecurrences(true);
    std::vector<std::string> all;
    for (auto one = items->GetFirst(); one && all.size() < 10; one = items->GetNext())
      all.push_back(Fields(*std::dynamic_pointer_cast<AppointmentItem>(one)));
    return all;
  };
  EXPECT_EQ(walk(), expected);
  // A restriction by subject takes an occurrence by its own subject.
  EXPECT_EQ(Walk(u"[Subject] = 'Short review'"), std::vector<std::string>{"2010-06-14 10:00"});
  EXPECT_EQ(Walk(u"[Subject] = 'Weekly review'"),
            (std::vector<std::string>{"2010-06-07 10:00", "2010-06-22 09:00", "2010-06-28 10:00"}));

  // From the file, through the pattern's exceptions and by the occurrence's start.
  item.reset();
  pattern.reset();
  first.reset();
  second.reset();
  store_.reset();
  store_ = CalendarStore::Open(dir_ / "store.mirelo");
  EXPECT_EQ(walk(), expected);
  auto master = std::dynamic_pointer_cast<AppointmentItem>(Items()->Item(1));
  auto exceptions = master->GetRecurrencePattern()->Exceptions();
  ASSERT_EQ(exceptions->Count(), 2);
  EXPECT_EQ(Fields(*exceptions->Item(1)->GetAppointmentItem()), expected[1]);
  EXPECT_EQ(Fields(*exceptions->Item(2)->GetAppointmentItem()), expected[2]);
  EXPECT_EQ(Fields(*master->GetRecurrencePattern()->GetOccurrence(Date(2010, 6, 22, 9, 0))),
            expected[2]);
  // The safe item reads an occurrence's own body, as it reads the series'.
  auto safe = store_->Redemption()->CreateSafeAppointmentItem();
  safe->SetItem(exceptions->Item(1)->GetAppointmentItem());
  EXPECT_EQ(safe->Body(), u"Only this one");
  safe->SetItem(master);
  EXPECT_EQ(safe->Body(), u"Series");

  // Moving a changed occurrence keeps its fields; deleting it drops them.
  auto again = master->GetRecurrencePattern()->GetOccurrence(Date(2010, 6, 14, 10, 0));
  again->SetStart(Date(2010, 6, 15, 10, 0));
  again->Save();
  EXPECT_EQ(walk()[1], "2010-06-15 10:00|Short review|Room 2|Only this one|-|0");
  again->Delete();
  EXPECT_EQ(walk(), (std::vector<std::string>{expected[0], expected[2], expected[3]}));
  exceptions = master->GetRecurrencePattern()->Exceptions();
  ASSERT_EQ(exceptions->Count(), 2);
  EXPECT_TRUE(exceptions->Item(1)->Deleted());
}

#ifndef _WIN32
// A series made without a zone takes the system's, as Outlook does, so that its
// exceptions still match when the system later runs in another zone.
TEST_F(StoreRecurrence, SeriesKeepsItsZoneWhenTheSystemZoneChanges) {
  auto item = NewItem(u"Berlin", Date(2010, 6, 7, 10, 0), 60);
  auto pattern = item->GetRecurrencePattern();
  pattern->SetOccurrences(3);
  item->Save();
  pattern->GetOccurrence(Date(2010, 6, 14, 10, 0))->Delete();
  mirelo::test::ScopedEnvironment newYork("TZ", "America/New_York");
  EXPECT_EQ(Walk(), (std::vector<std::string>{"2010-06-07 04:00", "2010-06-21 04:00"}));
}
#endif

TEST_F(StoreRecurrence, NamedPatternDatesFollowThePattern) {
  auto item = NewItem(u"Named", Date(2010, 6, 7, 10, 0), 60);
  auto pattern = item->GetRecurrencePattern();
  pattern->SetRecurrenceType(RecurrenceType::kDaily);
  pattern->SetOccurrences(3);
  item->Save();
  auto mapi = store_->Redemption()->CreateMapiUtils();
  const auto named = [&](int32_t lid) {
    const PropertyTag tag =
        WithType(mapi->GetIDsFromNames(item, kPsetidAppointment, lid, false), kPtSysTime);
    return mapi->HrGetOneProp(item, tag).AsDate();
  };
  EXPECT_EQ(named(kLidPatternStartDate), mirelo::LocalToUtcSystem(Date(2010, 6, 7)));
  EXPECT_EQ(named(kLidPatternEndDate), mirelo::LocalToUtcSystem(Date(2010, 6, 9)));
  pattern->SetNoEndDate(true);
  item->Save();
  EXPECT_EQ(named(kLidPatternEndDate), Date(4500, 8, 31, 23, 59));
}

// The two restrictions the engines build: an exact match by start, end and subject,
// and a range of starts with a subject, quotes doubled inside their values.
TEST_F(StoreRecurrence, RestrictionsByExactTimesAndByRange) {
  NewItem(u"Bob's review", Date(2010, 6, 7, 10, 0), 60)->Save();
  NewItem(u"Bob's review", Date(2010, 6, 7, 10, 0), 30)->Save();
  auto series = NewItem(u"The \"quoted\" one", Date(2010, 6, 1, 15, 0), 45);
  series->GetRecurrencePattern()->SetRecurrenceType(RecurrenceType::kDaily);
  series->Save();
  auto other = NewItem(u"Übergabe à Zürich", Date(2010, 6, 2, 9, 0), 30);
  other->GetRecurrencePattern()->SetRecurrenceType(RecurrenceType::kDaily);
  other->Save();

  auto exact = Items()->Restrict(
      u"[Start] = '6/7/2010 10:00 AM' And [End] = '6/7/2010 11:00 AM' And "
      u"[Subject] = 'Bob''s review'");
  ASSERT_EQ(exact->Count(), 1);
  EXPECT_EQ(std::dynamic_pointer_cast<AppointmentItem>(exact->Item(1))->Duration(), 60);
  // Subjects compare without regard to case, of ASCII and Latin-1 letters alike.
  EXPECT_EQ(Items()->Restrict(u"[Subject] = 'BOB''S REVIEW'")->Count(), 2);
  EXPECT_EQ(Items()->Restrict(u"[Subject] = 'übergabe À zürich'")->Count(), 1);
  EXPECT_EQ(Walk(u"[Start] >= '6/3/2010 00:00 AM' And [Start] <= '6/3/2010 23:00 PM' And "
                 u"[Subject] = 'ÜBERGABE À ZÜRICH'"),
            (std::vector<std::string>{"2010-06-03 09:00"}));

  EXPECT_EQ(Walk(u"[Start] >= \"6/3/2010 00:00 AM\" And [Start] <= \"6/5/2010 15:00 PM\" And "
                 u"[Subject] = \"The \"\"quoted\"\" one\""),
            (std::vector<std::string>{"2010-06-03 15:00", "2010-06-04 15:00", "2010-06-05 15:00"}));

  // As in Outlook, an apostrophe that is not doubled breaks the filter.
  for (const char16_t* bad :
       {u"[Subject] = 'Bob's review'", u"[Start] = 'not a date'", u"[Start] = '6/7/2010 10:00 AM",
        u"[Start] ~ '6/7/2010'", u"[Colour] = 'red'", u"[Subject] = 'a' Or [Subject] = 'b'", u""})
    EXPECT_THROW(Items()->Restrict(bad), ComError) << std::string(bad, bad + 3);
}

TEST_F(StoreRecurrence, RestrictionDatesUseTheUsersFormat) {
  platform::OverrideUserDateTimeFormat(
      platform::DateTimeFormat{u"dd.MM.yyyy", u"HH:mm:ss", u"", u""});
  NewItem(u"Termin", Date(2010, 6, 7, 14, 0), 60)->Save();
  EXPECT_EQ(Items()->Restrict(u"[Start] = '07.06.2010 14:00'")->Count(), 1);
  EXPECT_EQ(Items()->Restrict(u"[Start] = '07.06.2010 02:00 PM'")->Count(), 1);
  EXPECT_THROW(Items()->Restrict(u"[Start] = '6/7/2010 2:00 PM'"), ComError);
}

}  // namespace
