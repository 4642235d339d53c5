/*
 * Runs whole imports against a calendar store opened in a temporary directory, then inspects the
 * appointments created. The ItemCreation fixture writes each calendar text to a file and fills
 * ImportOptions with that path, the store's default calendar, a conflict mode and a default zone.
 * It runs the engine through a scripted user interface, and Items and Only read back what the
 * store holds. The tests cover conflict modes, the mapping of properties to appointment fields,
 * reminders, all-day dates, RDATE-only events, a vCalendar zone, filtering, and failing or very
 * large input.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/core/appointment_time_zone.h"
#include "engine/core/lumo_char_converter.h"
#include "engine/core/ole_date.h"
#include "engine/core/outlook/appointment_item.h"
#include "engine/core/outlook/folder.h"
#include "engine/core/outlook/items.h"
#include "engine/core/outlook/mapi_utils.h"
#include "engine/core/outlook/named_properties.h"
#include "engine/core/outlook/property_tags.h"
#include "engine/core/outlook/recipients.h"
#include "engine/core/outlook/recurrence_exceptions.h"
#include "engine/core/outlook/recurrence_pattern.h"
#include "engine/core/outlook/redemption_factory.h"
#include "engine/core/supported_encodings_list.h"
#include "engine/core/system_time_zone.h"
#include "engine/import/vcal_import.h"
#include "platform/locale_format.h"
#include "platform/path_text.h"
#include "store/calendar_store.h"
#include "tests/support/scripted_run.h"
#include "tests/support/temp_dir.h"

namespace {

using mirelo::CvCalImport;
using mirelo::ImportOptions;
using mirelo::ImportSummary;
using mirelo::TimeZoneRule;
using mirelo::outlook::AppointmentItem;
using mirelo::test::ScriptedRun;
using mirelo::test::TempDir;
using mirelo::test::WriteFile;

// The version argument lets a vCalendar test add further lines, such as a TZ, after the version
// number.
std::string Calendar(const std::string& events, const std::string& version = "2.0") {
  return "BEGIN:VCALENDAR\r\nVERSION:" + version + "\r\n" + events + "END:VCALENDAR\r\n";
}
std::string Event(const std::string& lines) {
  return "BEGIN:VEVENT\r\n" + lines + "END:VEVENT\r\n";
}

// An empty store and the import engine connected to it.
class ItemCreation : public testing::Test {
 protected:
  // Connects the engine to the store's Redemption object and reads the system zone once. Each test
  // gets a fixture of its own, so it starts with a new directory and an empty store.
  ItemCreation()
      : store_(mirelo::store::CalendarStore::Open(dir_ / "calendar.mirelo")),
        converter_(mirelo::SupportedEncodingsList({{u"UTF-8", u"UTF-8", 65001}})) {
    engine_.Connect(*store_->Redemption(), converter_);
    mirelo::GetSystemTimezone(systemZone_);
  }

  // Each call rewrites the same file name, so a repeated import with other options reads the same
  // text. defaultZone_, when a test sets it, takes the place of the system zone. A run that
  // returns no summary fails the test and yields an empty summary.
  ImportSummary Import(const std::string& text,
                       mirelo::ConflictMode conflict = mirelo::ConflictMode::kDuplicate,
                       const std::optional<mirelo::ExportFilter>& filter = {},
                       const std::string& name = "a.ics") {
    WriteFile(dir_ / name, text);
    ImportOptions options;
    options.paths = {platform::PathToText(dir_ / name)};
    options.folder = store_->DefaultCalendar();
    options.conflictMode = conflict;
    options.defaultZone = defaultZone_ ? *defaultZone_ : systemZone_;
    options.defaultZoneName = u"The default zone";
    const auto summary = engine_.Run(options, filter, ui_);
    EXPECT_TRUE(summary);
    return summary.value_or(ImportSummary{});
  }

  // Walks the default calendar with GetFirst and GetNext. An item that is not an appointment
  // becomes a null entry through dynamic_pointer_cast.
  std::vector<std::shared_ptr<AppointmentItem>> Items() {
    std::vector<std::shared_ptr<AppointmentItem>> all;
    const auto items = store_->DefaultCalendar()->GetItems();
    for (auto item = items->GetFirst(); item; item = items->GetNext())
      all.push_back(std::dynamic_pointer_cast<AppointmentItem>(item));
    return all;
  }
  // Fails the test unless exactly one item exists, and returns null when there is none.
  std::shared_ptr<AppointmentItem> Only() {
    const auto all = Items();
    EXPECT_EQ(all.size(), 1u);
    return all.empty() ? nullptr : all.front();
  }

  TempDir dir_;
  std::shared_ptr<mirelo::store::CalendarStore> store_;
  mirelo::LumoCharConverter converter_;
  CvCalImport engine_;
  ScriptedRun ui_;
  TimeZoneRule systemZone_;
  std::optional<TimeZoneRule> defaultZone_;
};

TEST_F(ItemCreation, ConflictModes) {
  // An apostrophe in the subject and an end given as a duration must still find
  // their match; so must a series whose start its rule does not repeat, which the
  // store keeps from its first occurrence (the 15th).
  const std::string text = Calendar(
      Event("DTSTART:20300105T090000\r\nDTEND:20300105T100000\r\nSUMMARY:Anna's review\r\n") +
      Event("DTSTART:20300106T090000\r\nDURATION:PT45M\r\nSUMMARY:Stand-up\r\n") +
      Event("DTSTART:20300107T090000\r\nDTEND:20300107T091500\r\n") +
      Event("DTSTART:20300111T090000\r\nDTEND:20300111T100000\r\nSUMMARY:Figures\r\n"
            "RRULE:FREQ=MONTHLY;BYMONTHDAY=15\r\n"));
  // Into the empty store all four events are new.
  EXPECT_EQ(Import(text).counts.imported, 4);
  const auto leave = Import(text, mirelo::ConflictMode::kLeave);
  EXPECT_EQ(leave.counts.skipped, 4);
  EXPECT_EQ(leave.counts.imported, 0);
  EXPECT_EQ(Items().size(), 4u);
  // kReplace counts its four replacements as imported, yet the store still holds four items.
  const auto replace = Import(text, mirelo::ConflictMode::kReplace);
  EXPECT_EQ(replace.counts.imported, 4);
  EXPECT_EQ(Items().size(), 4u);
  // kDuplicate ignores matches, so the store grows from four to eight.
  EXPECT_EQ(Import(text).counts.imported, 4);
  EXPECT_EQ(Items().size(), 8u);
}

// Under a short date pattern with a two-digit year a date of 2035 written as text
// reads back as one of 1935: neither the search for an item that is there already nor
// the occurrences of a new series may depend on that text.
TEST_F(ItemCreation, ConflictModesAndExceptionsPastTheTwoDigitYears) {
  // Switches the user's short date pattern to a two-digit year for the rest of the test; the
  // destructor restores the system format when the test ends.
  struct ShortYearFormat {
    ShortYearFormat() {
      platform::OverrideUserDateTimeFormat(
          platform::DateTimeFormat{u"dd.MM.yy", u"HH:mm:ss", u"", u""});
    }
    ~ShortYearFormat() { platform::OverrideUserDateTimeFormat(std::nullopt); }
  } shortYear;
  const std::string text =
      Calendar(Event("DTSTART:20350105T090000\r\nDTEND:20350105T100000\r\nSUMMARY:Far review\r\n") +
               Event("DTSTART:20350108T090000\r\nDTEND:20350108T100000\r\nSUMMARY:Weekly\r\n"
                     "RRULE:FREQ=WEEKLY;COUNT=4\r\nEXDATE:20350115T090000\r\n"));
  EXPECT_EQ(Import(text).counts.imported, 2);
  for (const auto& item : Items()) {
    if (!item->IsRecurring()) continue;
    // The weekly series must keep exactly one exception, the occurrence its EXDATE removes.
    EXPECT_EQ(item->GetRecurrencePattern()->Exceptions()->Count(), 1);
  }
  const auto leave = Import(text, mirelo::ConflictMode::kLeave);
  EXPECT_EQ(leave.counts.skipped, 2);
  EXPECT_EQ(leave.counts.imported, 0);
  EXPECT_EQ(Items().size(), 2u);
  const auto replace = Import(text, mirelo::ConflictMode::kReplace);
  EXPECT_EQ(replace.counts.imported, 2);
  EXPECT_EQ(Items().size(), 2u);
}

// Each field checked below comes from one property. The escaped \n in DESCRIPTION becomes a line
// break, CLASS:PRIVATE gives private sensitivity, PRIORITY:1 high importance, and
// TRANSP:TRANSPARENT free time. The UTC start is converted to local system time, and the 15-minute
// TRIGGER sets the reminder. ORGANIZER with two ATTENDEEs makes a meeting with two recipients and
// the organizer as sender.
TEST_F(ItemCreation, FillsTheAppointment) {
  Import(
      Calendar(Event("UID:040000008200E00074C5B7101A82E00800000000000000000000000000000000\r\n"
                     "DTSTART:20300105T090000Z\r\nDTEND:20300105T100000Z\r\n"
                     "SUMMARY:Review\r\nDESCRIPTION:Line one\\nLine two\r\nLOCATION:Room 4\r\n"
                     "CATEGORIES:Work\r\nCLASS:PRIVATE\r\nPRIORITY:1\r\nTRANSP:TRANSPARENT\r\n"
                     "ORGANIZER:mailto:boss@example.org\r\n"
                     "ATTENDEE:mailto:anna@example.org\r\nATTENDEE:mailto:ben@example.org\r\n"
                     "BEGIN:VALARM\r\nTRIGGER:-PT15M\r\nEND:VALARM\r\n")));
  const auto item = Only();
  ASSERT_TRUE(item);
  EXPECT_EQ(item->Subject(), u"Review");
  EXPECT_EQ(item->Body(), u"Line one\nLine two");
  EXPECT_EQ(item->Location(), u"Room 4");
  EXPECT_EQ(item->Categories(), u"Work");
  EXPECT_EQ(item->Sensitivity(), mirelo::outlook::Sensitivity::kPrivate);
  EXPECT_EQ(item->Importance(), mirelo::outlook::Importance::kHigh);
  EXPECT_EQ(item->BusyStatus(), mirelo::outlook::BusyStatus::kFree);
  EXPECT_EQ(item->Start(), mirelo::UtcToLocalSystem(*mirelo::MakeOleDate(2030, 1, 5, 9, 0)));
  EXPECT_EQ(item->Duration(), 60);
  EXPECT_TRUE(item->ReminderSet());
  EXPECT_EQ(item->ReminderMinutesBeforeStart(), 15);
  EXPECT_EQ(item->MeetingStatus(), mirelo::outlook::MeetingStatus::kMeeting);
  EXPECT_EQ(item->GetRecipients()->Count(), 2);
  const auto utils = store_->Redemption()->CreateMapiUtils();
  EXPECT_EQ(utils->HrGetOneProp(item, mirelo::outlook::kTagSenderEmailAddress).AsText(),
            u"boss@example.org");
  // The UID is stored as binary in the meeting set's global object id property, and reading it
  // back as a string must return the UID text unchanged.
  const auto uidTag = utils->GetIDsFromNames(item, mirelo::outlook::kPsetidMeeting,
                                             mirelo::outlook::kLidGlobalObjectId, false);
  EXPECT_EQ(utils->HrArrayToString(utils->HrGetOneProp(
                item, mirelo::outlook::WithType(uidTag, mirelo::outlook::kPtBinary))),
            u"040000008200E00074C5B7101A82E00800000000000000000000000000000000");
}

TEST_F(ItemCreation, RemindersOnlyForEventsToCome) {
  // The event lies in the past, so its VALARM must not set a reminder.
  Import(
      Calendar(Event("DTSTART:20000105T090000\r\nSUMMARY:Past\r\n"
                     "BEGIN:VALARM\r\nTRIGGER:-PT15M\r\nEND:VALARM\r\n")));
  EXPECT_FALSE(Only()->ReminderSet());
}

TEST_F(ItemCreation, AllDayDatesInTheSystemZoneOnly) {
  const std::string text = Calendar(
      Event("DTSTART;VALUE=DATE:20300105\r\nDTEND;VALUE=DATE:20300106\r\nSUMMARY:Day\r\n"));
  // In the system zone the two dates fall on midnights, so the event is all-day.
  Import(text);
  EXPECT_TRUE(Only()->AllDayEvent());
  Only()->Delete();
  // Read in another zone the dates no longer fall on the system's midnights.
  TimeZoneRule other = systemZone_;
  // Bias is in minutes, so adding 180 moves the zone three hours, and its midnights are no longer
  // the system's.
  other.Bias += 180;
  defaultZone_ = other;
  Import(text);
  EXPECT_FALSE(Only()->AllDayEvent());
}

TEST_F(ItemCreation, DatesWithoutARuleAreEventsOfTheirOwn) {
  // Three items come from one event. The first PERIOD starts at DTSTART and so adds no item of its
  // own, which leaves the start plus two further dates. The sorted durations show the two-hour
  // period and two items of thirty minutes.
  const auto summary = Import(
      Calendar(Event("DTSTART:20300105T090000\r\nSUMMARY:Visit\r\n"
                     "RDATE;VALUE=PERIOD:20300105T090000/PT2H,20300110T090000/20300110T093000\r\n"
                     "RDATE:20300115T090000\r\n")));
  EXPECT_EQ(summary.counts.imported, 3);
  EXPECT_EQ(ui_.rangeAdded, 2);
  std::vector<int32_t> durations;
  for (const auto& item : Items()) durations.push_back(item->Duration());
  std::sort(durations.begin(), durations.end());
  EXPECT_EQ(durations, (std::vector<int32_t>{30, 30, 120}));
}

TEST_F(ItemCreation, AVCalendarSeriesKeepsItsZone) {
  // The TZ line sets an offset of +05:30, which TimeZoneRule holds as Bias -330, and "D1 #5" gives
  // five daily occurrences. The stored zone is checked only when the system zone does not already
  // have that bias.
  Import(Calendar(Event("DTSTART:20300105T090000\r\nDTEND:20300105T100000\r\n"
                        "SUMMARY:Standup\r\nRRULE:D1 #5\r\n"),
                  "1.0\r\nTZ:+05:30"),
         mirelo::ConflictMode::kDuplicate, {}, "a.vcs");
  const auto item = Only();
  ASSERT_TRUE(item);
  EXPECT_TRUE(item->IsRecurring());
  EXPECT_EQ(item->GetRecurrencePattern()->Occurrences(), 5);
  TimeZoneRule rule;
  std::u16string name;
  if (systemZone_.Bias != -330) {
    ASSERT_TRUE(
        mirelo::GetAppointmentTimezone(item, store_->Redemption()->CreateMapiUtils(), rule, name));
    EXPECT_EQ(name, u"(GMT+05:30)");
    EXPECT_EQ(rule.Bias, -330);
  }
}

// Of the four events, the filter skips the private one and the one after the date range; the other
// two either import or fail.
TEST_F(ItemCreation, FilterAndFailures) {
  mirelo::ExportFilter filter;
  filter.flags = mirelo::kFilterNoPrivate | mirelo::kFilterDateRange;
  filter.from = *mirelo::MakeOleDate(2030, 1, 1);
  filter.to = *mirelo::MakeOleDate(2030, 2, 1);
  const auto summary = Import(
      Calendar(Event("DTSTART:20300105T090000\r\nSUMMARY:In\r\n") +
               Event("DTSTART:20300105T090000\r\nCLASS:PRIVATE\r\nSUMMARY:Private\r\n") +
               Event("DTSTART:20300305T090000\r\nSUMMARY:Later\r\n") +
               Event("DTSTART:20300105T090000\r\nDTEND:20300104T090000\r\nSUMMARY:Ends first\r\n")),
      mirelo::ConflictMode::kDuplicate, filter);
  EXPECT_EQ(summary.counts.skipped, 2);
  // An event that ends before it starts fails and leaves nothing behind.
  EXPECT_EQ(summary.counts.imported + summary.counts.failed, 2);
  // The private event must never reach the store, and a failed event must leave no item, so the
  // item count equals the imported count.
  for (const auto& item : Items()) EXPECT_NE(item->Subject(), u"Private");
  EXPECT_EQ(Items().size(), static_cast<size_t>(summary.counts.imported));
}

// Stresses the import three ways: a zone with 10000 DAYLIGHT parts, events at year 0000 and two
// hours past the last hour of year 9999, and an RDATE list of 300 dates.
TEST_F(ItemCreation, BadInputEndsWithMessagesAndCounts) {
  std::string components;
  for (int i = 0; i < 10000; ++i)
    components +=
        "BEGIN:DAYLIGHT\r\nDTSTART:19700101T000000\r\nTZOFFSETFROM:+0100\r\n"
        "TZOFFSETTO:+0200\r\nEND:DAYLIGHT\r\n";
  std::string dates;
  for (int i = 0; i < 300; ++i) {
    char date[32];
    // Day 1+i%28 and second i%60 repeat together only every 420 entries, so the 300 dates are
    // distinct.
    std::snprintf(date, sizeof date, "%s203001%02dT0900%02d", i ? "," : "", 1 + i % 28, i % 60);
    dates += date;
  }
  const auto summary = Import(Calendar(
      "BEGIN:VTIMEZONE\r\nTZID:Many\r\n" + components +
      "BEGIN:STANDARD\r\nDTSTART:19700101T000000\r\nTZOFFSETFROM:+0200\r\n"
      "TZOFFSETTO:+0100\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n" +
      Event("DTSTART;TZID=Many:20300105T090000\r\nSUMMARY:Zoned\r\n") +
      Event("DTSTART:00000101T090000\r\nSUMMARY:Year zero\r\n") +
      Event("DTSTART:99991231T230000\r\nDURATION:PT2H\r\nSUMMARY:Beyond the calendar\r\n") +
      Event("DTSTART:20300105T090000\r\nSUMMARY:Dates\r\nRDATE:" + dates + "\r\n")));
  // The two events outside the calendar's range fail. 301 is the zoned event plus 300 from the
  // Dates event: the RDATE at i=60 falls on day 5 at second 0, the start itself, so the start and
  // 299 other dates give 300.
  EXPECT_EQ(summary.counts.failed, 2);
  EXPECT_EQ(summary.counts.imported, 301);
  EXPECT_EQ(Items().size(), 301u);
  for (const auto& item : Items()) {
    EXPECT_NE(item->Subject(), u"Year zero");
    EXPECT_NE(item->Subject(), u"Beyond the calendar");
  }
}

}  // namespace
