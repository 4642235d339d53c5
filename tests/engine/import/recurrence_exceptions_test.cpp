// Series whose files delete and move occurrences, through the import into a store.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/lumo_char_converter.h"
#include "engine/core/ole_date.h"
#include "engine/core/outlook/appointment_item.h"
#include "engine/core/outlook/folder.h"
#include "engine/core/outlook/items.h"
#include "engine/core/outlook/recurrence_exception.h"
#include "engine/core/outlook/recurrence_exceptions.h"
#include "engine/core/outlook/recurrence_pattern.h"
#include "engine/core/supported_encodings_list.h"
#include "engine/core/system_time_zone.h"
#include "engine/import/vcal_import.h"
#include "platform/path_text.h"
#include "store/calendar_store.h"
#include "tests/engine/import/import_harness.h"
#include "tests/support/scripted_run.h"
#include "tests/support/temp_dir.h"

namespace {

using mirelo::OleDate;
using mirelo::outlook::AppointmentItem;

// Every test date falls in June 2010; the optional from MakeOleDate is dereferenced unchecked, so
// the day, hour and minute must form a valid time.
OleDate June(int day, int hour = 10, int minute = 0) {
  return *mirelo::MakeOleDate(2010, 6, day, hour, minute);
}

// Lines end in CRLF; the vCalendar 1.0 case passes "1.0" as the version, all others keep "2.0".
std::string Calendar(const std::string& events, const std::string& version = "2.0") {
  return "BEGIN:VCALENDAR\r\nVERSION:" + version + "\r\n" + events + "END:VCALENDAR\r\n";
}
std::string Event(const std::string& lines) {
  return "BEGIN:VEVENT\r\n" + lines + "END:VEVENT\r\n";
}
// Mondays at 10:00 for an hour, from 7 June 2010, eight times. The dates name no zone:
// they are read in the default zone, which the tests make the system's.
std::string WeeklySeries(const std::string& more, const std::string& subject = "Team") {
  // The UID is the one Override uses, which is how an override finds this series; `more` lands
  // after the RRULE and before END:VEVENT once Event wraps it.
  return "UID:series-1\r\nSUMMARY:" + subject +
         "\r\nDTSTART:20100607T100000\r\nDTEND:20100607T110000\r\n"
         "RRULE:FREQ=WEEKLY;BYDAY=MO;COUNT=8\r\n" +
         more;
}

// What became of a series' occurrences: the deleted ones and the moved ones (from the
// scheduled start to the actual start and end).
struct SeriesChanges {
  // Original dates of the deleted occurrences, in the order the store lists its exceptions.
  std::vector<OleDate> deleted;
  struct Moved {
    OleDate from, start, end;
  };
  // One entry for each exception that still has an appointment.
  std::vector<Moved> moved;
};

class RecurrenceExceptions : public testing::Test {
 protected:
  // Members are initialised in declaration order, so dir_ exists before store_ opens its file
  // inside it and converter_ is built before engine_ is connected to it.
  RecurrenceExceptions()
      : store_(mirelo::store::CalendarStore::Open(dir_ / "calendar.mirelo")),
        converter_(mirelo::SupportedEncodingsList({{u"UTF-8", u"UTF-8", 65001}})) {
    // Only engine_ is connected to the store here; an engine created later has to be set up by its
    // own test.
    engine_.Connect(*store_->Redemption(), converter_);
    // The system zone becomes defaultZone in every import, so dates without a TZID are read as
    // system-local times.
    mirelo::GetSystemTimezone(systemZone_);
  }

  // Each call writes the text to `name` in dir_, overwriting any earlier file of that name. It
  // then runs whichever engine active_ points at on the default calendar. A failed run is reported
  // and returns an empty summary, so all its counts keep their default values.
  mirelo::ImportSummary Import(const std::string& text, const std::string& name = "a.ics",
                               mirelo::ConflictMode conflict = mirelo::ConflictMode::kDuplicate) {
    mirelo::test::WriteFile(dir_ / name, text);
    mirelo::ImportOptions options;
    options.paths = {platform::PathToText(dir_ / name)};
    options.folder = store_->DefaultCalendar();
    options.conflictMode = conflict;
    options.defaultZone = systemZone_;
    const auto summary = active_->Run(options, std::nullopt, ui_);
    EXPECT_TRUE(summary);
    return summary.value_or(mirelo::ImportSummary{});
  }

  std::vector<std::shared_ptr<AppointmentItem>> Items() {
    std::vector<std::shared_ptr<AppointmentItem>> all;
    const auto items = store_->DefaultCalendar()->GetItems();
    // The cast yields null for any item that isn't an AppointmentItem.
    for (auto item = items->GetFirst(); item; item = items->GetNext())
      all.push_back(std::dynamic_pointer_cast<AppointmentItem>(item));
    return all;
  }

  // The one series of the folder; fails the test when there is another item.
  std::shared_ptr<AppointmentItem> Series() {
    const auto all = Items();
    EXPECT_EQ(all.size(), 1u);
    // Returns null when the folder holds anything other than exactly one item, or when that item
    // is not recurring.
    return all.size() == 1 && all.front()->IsRecurring() ? all.front() : nullptr;
  }

  SeriesChanges Changes() {
    SeriesChanges changes;
    const auto series = Series();
    // A missing series leaves both lists empty, so the size assertions of the caller fail instead
    // of crashing.
    if (!series) return changes;
    const auto exceptions = series->GetRecurrencePattern()->Exceptions();
    // The exception collection is indexed from 1 to Count inclusive.
    for (int32_t i = 1; i <= exceptions->Count(); ++i) {
      const auto exception = exceptions->Item(i);
      if (exception->Deleted()) {
        changes.deleted.push_back(exception->OriginalDate());
      } else {
        // An exception that isn't deleted carries its own appointment, and that appointment holds
        // the actual start and end.
        const auto moved = exception->GetAppointmentItem();
        changes.moved.push_back({exception->OriginalDate(), moved->Start(), moved->End()});
      }
    }
    return changes;
  }

  // Imports a New York series with an EXDATE and an override that moves an occurrence
  // by four hours of New York's wall clock, and checks them.
  void CheckZonedSeries();

  mirelo::test::TempDir dir_;
  std::shared_ptr<mirelo::store::CalendarStore> store_;
  mirelo::LumoCharConverter converter_;
  mirelo::CvCalImport engine_;
  // The zone test points this at a local, unconnected engine and then sets it back.
  mirelo::CvCalImport* active_ = &engine_;  // the engine Import runs
  mirelo::test::ScriptedRun ui_;
  mirelo::TimeZoneRule systemZone_;
  // Collects the log records that the tests query with Has.
  mirelo::test::LogEcho log_;
};

// The original date of an exception is the day the store keeps; its time of day is
// not compared.
bool SameDay(OleDate a, OleDate b) {
  // Returns false when either date can't be split into its parts.
  const auto x = mirelo::SplitOleDate(a), y = mirelo::SplitOleDate(b);
  return x && y && x->year == y->year && x->month == y->month && x->day == y->day;
}

TEST_F(RecurrenceExceptions, ADeletionAndAMoveInEitherVersion) {
  struct Case {
    const char* name;
    std::string file, fileName;
  };
  // Both grammars carry two EXDATEs (7 and 14 June) and one RDATE (15 June). The test expects the
  // 14th to become a move to the 15th and the 7th to stay deleted. The vCalendar form separates
  // dates with ";" and writes the rule as "W1 MO #8".
  const std::vector<Case> cases = {
      {"iCalendar",
       Calendar(Event(WeeklySeries("EXDATE:20100607T100000,20100614T100000\r\n"
                                   "RDATE:20100615T100000\r\n"))),
       "a.ics"},
      {"vCalendar 1.0",
       Calendar(Event("SUMMARY:Team\r\nDTSTART:20100607T100000\r\nDTEND:20100607T110000\r\n"
                      "RRULE:W1 MO #8\r\nEXDATE:20100607T100000;20100614T100000\r\n"
                      "RDATE:20100615T100000\r\n"),
                "1.0"),
       "a.vcs"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The store persists across the loop, so each case starts by emptying the calendar.
    for (const auto& item : Items()) item->Delete();
    EXPECT_EQ(Import(c.file, c.fileName).counts.imported, 1);
    const SeriesChanges changes = Changes();
    ASSERT_EQ(changes.deleted.size(), 1u);
    EXPECT_TRUE(SameDay(changes.deleted[0], June(7)));
    ASSERT_EQ(changes.moved.size(), 1u);
    EXPECT_TRUE(SameDay(changes.moved[0].from, June(14)));
    EXPECT_EQ(changes.moved[0].start, June(15));
    // The moved occurrence keeps the series' one-hour length: 10:00 to 11:00 on the 15th.
    EXPECT_EQ(changes.moved[0].end, June(15, 11));
    EXPECT_TRUE(
        log_.Has(mirelo::kLevelInfo, "\n---- recurrence exceptions ----\nItem{Subject=Team"));
  }
}

TEST_F(RecurrenceExceptions, AddedDatesWithoutADeletedOneChangeNothingElse) {
  // Outlook's series has no extra occurrences: the dates no EXDATE pairs with are
  // told and left out, and the deletion of another group is still made.
  struct Case {
    const char* name;
    std::string lines;
    std::vector<OleDate> deleted;
  };
  // In the first case there is nothing to delete. In the second, two RDATEs meet one EXDATE on the
  // 28th: the 28th is still deleted and neither RDATE becomes a move.
  const std::vector<Case> cases = {
      {"an RDATE and no EXDATE", "RDATE:20100615T100000\r\n", {}},
      {"more RDATEs than EXDATEs",
       "RDATE:20100609T100000,20100610T100000\r\nEXDATE:20100628T100000\r\n",
       {June(28)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& item : Items()) item->Delete();
    // Cleared per case so the error lines checked below must come from this import.
    log_.records.clear();
    Import(Calendar(Event(WeeklySeries(c.lines))));
    const SeriesChanges changes = Changes();
    ASSERT_EQ(changes.deleted.size(), c.deleted.size());
    for (size_t i = 0; i < c.deleted.size(); ++i)
      EXPECT_TRUE(SameDay(changes.deleted[i], c.deleted[i]));
    EXPECT_TRUE(changes.moved.empty());
    EXPECT_TRUE(log_.Has(mirelo::kLevelError,
                         "Item{Subject=Team, Start=6/7/2010 10:00:00} error in vcal file: "
                         "EXDATE.Count < RDATE.Count."));
    EXPECT_TRUE(log_.Has(mirelo::kLevelError,
                         "Item{Subject=Team, Start=6/7/2010 10:00:00} Error: missed one or more "
                         "date in EXDATE"));
  }
}

TEST_F(RecurrenceExceptions, ASubjectWithDoubleQuotesStillFindsItsOccurrences) {
  // Each subject contains double quotes; the only check is that the EXDATE of the 14th still
  // becomes a deletion.
  for (const std::string subject : {"Say \"hi\"", "\"", "\"\"quoted\"\""}) {
    SCOPED_TRACE(subject);
    for (const auto& item : Items()) item->Delete();
    Import(Calendar(Event(WeeklySeries("EXDATE:20100614T100000\r\n", subject))));
    const SeriesChanges changes = Changes();
    ASSERT_EQ(changes.deleted.size(), 1u);
    EXPECT_TRUE(SameDay(changes.deleted[0], June(14)));
  }
}

// An override names the occurrence it changes by its scheduled start.
std::string Override(const std::string& lines) {
  // RECURRENCE-ID is the 14 June 10:00 occurrence of WeeklySeries, and the UID matches that
  // series.
  return Event("UID:series-1\r\nRECURRENCE-ID:20100614T100000\r\n" + lines);
}

TEST_F(RecurrenceExceptions, AnOverrideMovesItsOccurrenceWhereverItStands) {
  const std::string series = Event(WeeklySeries(""));
  const std::string moved =
      Override("SUMMARY:Team\r\nDTSTART:20100615T140000\r\nDTEND:20100615T153000\r\n");
  // The same two events are imported in both orders, so the override must attach whether its
  // series has been read yet or not.
  for (const auto& [name, file] : std::vector<std::pair<const char*, std::string>>{
           {"after its series", Calendar(series + moved)},
           {"before its series", Calendar(moved + series)}}) {
    SCOPED_TRACE(name);
    for (const auto& item : Items()) item->Delete();
    const auto summary = Import(file);
    // The series and its override each count as one imported event, although the store ends with a
    // single item.
    EXPECT_EQ(summary.counts.imported, 2);
    EXPECT_EQ(summary.counts.failed, 0);
    const SeriesChanges changes = Changes();
    ASSERT_EQ(changes.moved.size(), 1u);
    EXPECT_TRUE(SameDay(changes.moved[0].from, June(14)));
    EXPECT_EQ(changes.moved[0].start, June(15, 14));
    // The override also changes the length, from one hour to an hour and a half.
    EXPECT_EQ(changes.moved[0].end, June(15, 15, 30));
  }
}

TEST_F(RecurrenceExceptions, DatesOfTheSeriesZoneMeetItsOccurrences) {
  // The series keeps New York's wall clock whatever the system's zone; its EXDATE and
  // its override name New York times as well. Without the MAPI utilities the series
  // carries no zone, and holds New York's wall clock as system-local times.
  for (const bool connected : {true, false}) {
    SCOPED_TRACE(connected ? "with the MAPI utilities" : "without them");
    for (const auto& item : Items()) item->Delete();
    // This engine gets only the converter and is never connected to the store.
    mirelo::CvCalImport unconnected;
    unconnected.SetConverter(converter_);
    active_ = connected ? &engine_ : &unconnected;
    CheckZonedSeries();
    // Restored before `unconnected` goes out of scope at the end of the iteration, so active_
    // never points at a destroyed engine.
    active_ = &engine_;
  }
}

void RecurrenceExceptions::CheckZonedSeries() {
  // Every date below carries this TZID, the RRULE has no BYDAY, and the EXDATE removes the 21 June
  // occurrence.
  const std::string zoned = ";TZID=America/New_York:";
  const auto summary = Import(Calendar(
      Event("UID:series-1\r\nSUMMARY:Team\r\nDTSTART" + zoned + "20100607T100000\r\nDTEND" + zoned +
            "20100607T110000\r\nRRULE:FREQ=WEEKLY;COUNT=8\r\nEXDATE" + zoned +
            "20100621T100000\r\n") +
      Event("UID:series-1\r\nRECURRENCE-ID" + zoned + "20100614T100000\r\nSUMMARY:Team\r\n" +
            "DTSTART" + zoned + "20100614T140000\r\nDTEND" + zoned + "20100614T150000\r\n")));
  EXPECT_EQ(summary.counts.imported, 2);
  EXPECT_EQ(summary.counts.failed, 0);
  // The series start is used as the reference, so the check holds in whatever zone the store
  // reports its times.
  const OleDate first = Series()->Start();
  const SeriesChanges changes = Changes();
  ASSERT_EQ(changes.deleted.size(), 1u);
  EXPECT_TRUE(SameDay(changes.deleted[0], June(21)));
  ASSERT_EQ(changes.moved.size(), 1u);
  // The series starts on 7 June at 10:00 New York time and the override moves the 14 June
  // occurrence to 14:00. That gives 7 days and 4 hours, (7 × 24 + 4) × 3600 = 619200 seconds; both
  // dates lie in the same summer period of New York.
  EXPECT_EQ(mirelo::SecondsBetween(first, changes.moved[0].start), (7 * 24 + 4) * 3600);
}

TEST_F(RecurrenceExceptions, ACancelledOverrideDeletesItsOccurrence) {
  const auto summary = Import(Calendar(
      Event(WeeklySeries("")) + Override("STATUS:CANCELLED\r\nDTSTART:20100614T100000\r\n")));
  EXPECT_EQ(summary.counts.imported, 2);
  const SeriesChanges changes = Changes();
  ASSERT_EQ(changes.deleted.size(), 1u);
  EXPECT_TRUE(SameDay(changes.deleted[0], June(14)));
}

TEST_F(RecurrenceExceptions, AnOverrideWithoutItsSeriesIsAnItemOfItsOwn) {
  const auto summary =
      Import(Calendar(Event("UID:elsewhere\r\nRECURRENCE-ID:20100614T100000\r\nSUMMARY:Moved\r\n"
                            "DTSTART:20100615T100000\r\nDTEND:20100615T110000\r\n")));
  EXPECT_EQ(summary.counts.imported, 1);
  const auto all = Items();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_FALSE(all[0]->IsRecurring());
  // The item keeps the override's own DTSTART, 15 June at 10:00.
  EXPECT_EQ(all[0]->Start(), June(15));
}

TEST_F(RecurrenceExceptions, AnOverrideFollowsItsSeriesIntoTheSkipped) {
  const std::string file =
      Calendar(Event(WeeklySeries("")) +
               Override("SUMMARY:Team\r\nDTSTART:20100615T100000\r\nDTEND:20100615T110000\r\n"));
  Import(file);
  // The second import of the same file into the now filled store uses kLeave.
  const auto again = Import(file, "a.ics", mirelo::ConflictMode::kLeave);
  // The override is skipped together with its series, so both events count as skipped.
  EXPECT_EQ(again.counts.skipped, 2);
  EXPECT_EQ(again.counts.imported, 0);
  // The override never became an item of its own, so one item remains.
  EXPECT_EQ(Items().size(), 1u);
}

TEST_F(RecurrenceExceptions, AnOverrideMovesItsOccurrenceWhateverElseItChanges) {
  // Whether or not the store keeps a changed subject, the occurrence is at its new time.
  Import(Calendar(
      Event(WeeklySeries("")) +
      Override("SUMMARY:Team, moved\r\nDTSTART:20100615T100000\r\nDTEND:20100615T113000\r\n")));
  const SeriesChanges changes = Changes();
  ASSERT_EQ(changes.moved.size(), 1u);
  EXPECT_EQ(changes.moved[0].start, June(15));
  // The occurrence moves from the 14th to the 15th, and its length grows to an hour and a half.
  EXPECT_EQ(changes.moved[0].end, June(15, 11, 30));
}

TEST_F(RecurrenceExceptions, AnOverrideThatChangesOnlyTheSubject) {
  const auto summary = Import(Calendar(
      Event(WeeklySeries("")) +
      Override(
          "SUMMARY:Team (in room 4)\r\nDTSTART:20100614T100000\r\nDTEND:20100614T110000\r\n")));
  EXPECT_EQ(summary.counts.imported, 2);
  // The override keeps the scheduled time, so the occurrence is looked up on its original date.
  const auto occurrence = Series()->GetRecurrencePattern()->GetOccurrence(June(14));
  EXPECT_EQ(occurrence->Subject(), u"Team (in room 4)");
  EXPECT_EQ(occurrence->Start(), June(14));
}

TEST_F(RecurrenceExceptions, AnOverrideThatMovesAndChangesTheTexts) {
  const auto summary = Import(
      Calendar(Event(WeeklySeries("LOCATION:Room 1\r\n")) +
               Override("SUMMARY:Team, moved\r\nLOCATION:Room 4\r\nDESCRIPTION:Bring the plan\r\n"
                        "DTSTART:20100615T100000\r\nDTEND:20100615T110000\r\n")));
  EXPECT_EQ(summary.counts.imported, 2);
  // The override moved the occurrence to the 15th, so it is looked up on its new date; location
  // and description come from the override, not from the series.
  const auto occurrence = Series()->GetRecurrencePattern()->GetOccurrence(June(15));
  EXPECT_EQ(occurrence->Subject(), u"Team, moved");
  EXPECT_EQ(occurrence->Location(), u"Room 4");
  EXPECT_EQ(occurrence->Body(), u"Bring the plan");
}

}  // namespace
