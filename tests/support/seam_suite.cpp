/*
 * Runs a fixed list of scenarios against the Application that the caller's open function returns.
 * Each scenario makes items, folders or mail through the object model, reads them back and renders
 * what it saw as text. That text is compared with the expected string kept beside the scenario in
 * SeamScenarios. RunSeamSuite gives each scenario a fresh store in its own folder, fixes the short
 * date format that the restriction strings are written in, and reports ComError as a test failure.
 * CalendarItems, NewAppointment, DescribeAppointment and WalkCalendar are the shared helpers the
 * scenarios build and render with.
 */
#include "tests/support/seam_suite.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/core/outlook/attachment.h"
#include "engine/core/outlook/attachments.h"
#include "engine/core/outlook/com_error.h"
#include "engine/core/outlook/folder.h"
#include "engine/core/outlook/folders.h"
#include "engine/core/outlook/item_types.h"
#include "engine/core/outlook/mail_item.h"
#include "engine/core/outlook/name_space.h"
#include "engine/core/outlook/recipient.h"
#include "engine/core/outlook/recipients.h"
#include "engine/core/outlook/recurrence_exception.h"
#include "engine/core/outlook/recurrence_exceptions.h"
#include "engine/core/outlook/recurrence_pattern.h"
#include "platform/locale_format.h"
#include "platform/utf.h"
#include "tests/support/ole_date_text.h"
#include "tests/support/temp_dir.h"

namespace mirelo::test {
namespace {

using namespace outlook;

std::string Utf8(const std::u16string& text) { return platform::ToUtf8(text); }

// The first appointment sets nearly every plain property, while the other two keep the store's
// defaults, which the expected text records (a 15-minute reminder, for instance). Items are saved
// in the order 7th, 9th, 8th of June, so the walk shows the Start sort rather than insertion
// order.
std::string PlainItemsSavedRestrictedAndWalked(Application& application,
                                               const std::filesystem::path&) {
  auto items = CalendarItems(application);
  auto first = NewAppointment(*items, u"Dentist", Date(2010, 6, 7, 10), 45);
  first->SetLocation(u"Main Street");
  first->SetResources(u"Chair 2");
  first->SetBody(u"Bring the card.\r\nAsk about the bill: 40 \u20ac");
  first->SetCategories(u"Health, Personal");
  first->SetReminderSet(true);
  first->SetReminderMinutesBeforeStart(30);
  first->SetSensitivity(Sensitivity::kPrivate);
  first->SetImportance(Importance::kHigh);
  first->SetBusyStatus(BusyStatus::kOutOfOffice);
  // Read before the first Save; the expected text has 0 here.
  std::string seen = "before save: " + std::to_string(first->Saved()) + "\n";
  first->Save();
  auto second = NewAppointment(*items, u"Holiday", Date(2010, 6, 9), 24 * 60);
  second->SetAllDayEvent(true);
  second->Save();
  NewAppointment(*items, u"It's quoted", Date(2010, 6, 8, 9), 60)->Save();
  seen += "count " + std::to_string(CalendarItems(application)->Count()) + "\n";
  seen += WalkCalendar(application);
  // A quote inside a restriction value is doubled, so this matches the subject It's quoted.
  seen += "restricted:\n" + WalkCalendar(application, u"[Subject] = 'It''s quoted'");
  // The window from midnight on 8 June to midnight on 9 June excludes the all-day Holiday, which
  // starts exactly at the upper bound.
  seen += "by start:\n" + WalkCalendar(application,
                                       u"[Start] >= '6/8/2010 12:00 AM' And "
                                       u"[Start] < '6/9/2010 12:00 AM'");
  auto bySubject = CalendarItems(application);
  bySubject->Sort(u"[Subject]", true);
  seen += "by subject, descending:";
  for (int32_t i = 1; i <= bySubject->Count(); ++i) {
    seen += " " + Utf8(bySubject->Item(i)->Subject());
  }
  seen += "\n";
  // No sort is applied to this collection, and the expected text has the second saved item,
  // Holiday, at index 2.
  auto byIndex = std::dynamic_pointer_cast<AppointmentItem>(CalendarItems(application)->Item(2));
  seen += "item 2: " + DescribeAppointment(*byIndex);
  return seen;
}

std::string DeletedItemsAreGone(Application& application, const std::filesystem::path&) {
  auto items = CalendarItems(application);
  // The subject's digit is made as a single character from u'0', which works only for days 7 to 9.
  for (int day = 7; day <= 9; ++day) {
    NewAppointment(*items, u"Day " + std::u16string(1, static_cast<char16_t>(u'0' + day)),
                   Date(2010, 6, day, 9), 30)
        ->Save();
  }
  // Found by a restriction, as the import finds the item it replaces.
  auto found = CalendarItems(application)->Restrict(u"[Subject] = 'Day 8'")->GetFirst();
  found->Delete();
  // Saved in the same call as made, then deleted through another object of it.
  auto unsaved = NewAppointment(*items, u"Gone at once", Date(2010, 6, 10, 9), 30);
  unsaved->Save();
  CalendarItems(application)->Restrict(u"[Subject] = 'Gone at once'")->GetFirst()->Delete();
  // Two of the four saved items were deleted, so the count is 2 and the walk shows Day 7 and Day
  // 9.
  std::string seen = "count " + std::to_string(CalendarItems(application)->Count()) + "\n";
  seen += WalkCalendar(application);
  // Restricting again on the deleted subject must find nothing, not a leftover copy.
  seen += "found again: " +
          std::to_string(CalendarItems(application)->Restrict(u"[Subject] = 'Day 8'")->Count()) +
          "\n";
  return seen;
}

std::string SeriesWithDeletedAndMovedOccurrences(Application& application,
                                                 const std::filesystem::path&) {
  auto items = CalendarItems(application);
  // Five occurrences on Mondays and Wednesdays from Monday 7 June fall on the 7th, 9th, 14th, 16th
  // and 21st. The 9th is then deleted, and the 14th is moved to 11:00 with a new subject.
  auto master = NewAppointment(*items, u"Standup", Date(2010, 6, 7, 9), 15);
  auto pattern = master->GetRecurrencePattern();
  pattern->SetRecurrenceType(RecurrenceType::kWeekly);
  pattern->SetDayOfWeekMask(2 | 8);  // Monday and Wednesday
  pattern->SetOccurrences(5);
  master->Save();
  // Occurrences are looked up by their original start, date and time together.
  master->GetRecurrencePattern()->GetOccurrence(Date(2010, 6, 9, 9))->Delete();
  auto moved = master->GetRecurrencePattern()->GetOccurrence(Date(2010, 6, 14, 9));
  moved->SetStart(Date(2010, 6, 14, 11));
  moved->SetSubject(u"Standup, later");
  moved->Save();
  std::string seen = WalkCalendar(application);
  auto again = std::dynamic_pointer_cast<AppointmentItem>(CalendarItems(application)->GetFirst());
  auto read = again->GetRecurrencePattern();
  // StartTime carries only a time of day, so it prints on day zero of the OLE date, 1899-12-30.
  seen += "pattern " + std::to_string(static_cast<int32_t>(read->RecurrenceType())) + " every " +
          std::to_string(read->Interval()) + " mask " + std::to_string(read->DayOfWeekMask()) +
          " from " + Text(read->PatternStartDate()) + " to " + Text(read->PatternEndDate()) +
          " at " + Text(read->StartTime()) + " times " + std::to_string(read->Occurrences()) +
          " open " + std::to_string(read->NoEndDate()) + "\n";
  // The exceptions list both the deleted and the moved occurrence, each under its original start.
  auto exceptions = read->Exceptions();
  for (int32_t i = 1; i <= exceptions->Count(); ++i) {
    auto exception = exceptions->Item(i);
    seen += "exception " + Text(exception->OriginalDate()) +
            (exception->Deleted()
                 ? " deleted\n"
                 : " moved to " + DescribeAppointment(*exception->GetAppointmentItem()));
  }
  seen += "parent " + Utf8(read->Parent()->Subject()) + "\n";
  return seen;
}

std::string MonthlySeriesWithoutEnd(Application& application, const std::filesystem::path&) {
  // The series starts on Sunday 31 January. That month's last Friday, the 29th, has already
  // passed, so the first occurrence the walk finds is 26 March, followed by 28 May and 30 July
  // before the window ends in September.
  auto item = NewAppointment(*CalendarItems(application), u"Rent", Date(2010, 1, 31, 8), 10);
  auto pattern = item->GetRecurrencePattern();
  pattern->SetRecurrenceType(RecurrenceType::kMonthNth);  // the last Friday of every second month
  pattern->SetInterval(2);
  pattern->SetDayOfWeekMask(32);
  pattern->SetInstance(5);
  pattern->SetNoEndDate(true);
  item->Save();
  auto read = std::dynamic_pointer_cast<AppointmentItem>(CalendarItems(application)->GetFirst())
                  ->GetRecurrencePattern();
  std::string seen = "pattern " + std::to_string(static_cast<int32_t>(read->RecurrenceType())) +
                     " every " + std::to_string(read->Interval()) + " mask " +
                     std::to_string(read->DayOfWeekMask()) + " instance " +
                     std::to_string(read->Instance()) + " open " +
                     std::to_string(read->NoEndDate()) + "\n";
  // The series has no end, so it is walked only inside a bounded restriction window.
  seen += WalkCalendar(application,
                       u"[Start] >= '1/1/2010 12:00 AM' And [Start] < '9/1/2010 12:00 AM'");
  return seen;
}

std::string RecipientsAddedTypedAndRemoved(Application& application, const std::filesystem::path&) {
  auto item = NewAppointment(*CalendarItems(application), u"Review", Date(2010, 6, 7, 14), 60);
  item->SetMeetingStatus(MeetingStatus::kMeeting);
  auto recipients = item->GetRecipients();
  recipients->Add(u"Ann Smith <ann@example.com>");
  recipients->Add(u"bob@example.com")->SetType(2);
  recipients->Add(u"Room 4 <room4@example.com>")->SetType(3);
  // The first recipient keeps its default type and is removed here by its 1-based index, leaving
  // only the two typed ones.
  recipients->Remove(1);
  item->Save();
  auto saved = std::dynamic_pointer_cast<AppointmentItem>(CalendarItems(application)->GetFirst());
  std::string seen =
      "meeting " + std::to_string(static_cast<int32_t>(saved->MeetingStatus())) + "\n";
  auto list = saved->GetRecipients();
  for (int32_t i = 1; i <= list->Count(); ++i) {
    auto recipient = list->Item(i);
    // A recipient added by bare address reads back with that address as its name too.
    seen += std::to_string(recipient->Type()) + " " + Utf8(recipient->Name()) + " <" +
            Utf8(recipient->Address()) + ">\n";
  }
  return seen;
}

std::string FoldersMadeFoundAndNamed(Application& application, const std::filesystem::path&) {
  auto calendar = application.GetNamespace()->GetDefaultFolder(kFolderCalendar);
  // Work is added before Club, yet the expected text lists Club first. The subfolders therefore
  // read back in name order, and Item(2) below is Work.
  calendar->GetFolders()->Add(u"Work", ItemType::Appointment);
  calendar->GetFolders()->Add(u"Club", ItemType::Appointment);
  std::string seen = Utf8(calendar->Name()) + " " + Utf8(calendar->FolderPath()) + " type " +
                     std::to_string(static_cast<int>(calendar->DefaultItemType())) + "\n";
  auto subfolders = calendar->GetFolders();
  for (int32_t i = 1; i <= subfolders->Count(); ++i) {
    auto folder = subfolders->Item(i);
    // Each subfolder is looked up again by its entry id, checking that the id leads back to the
    // same path and parent.
    auto found = application.GetNamespace()->GetFolderFromID(folder->EntryID());
    seen += Utf8(found->FolderPath()) + " in " + Utf8(found->Parent()->Name()) + "\n";
  }
  // An item saved in a subfolder stays there.
  auto work = subfolders->Item(2);
  NewAppointment(*work->GetItems(), u"Planning", Date(2010, 6, 7, 9), 30)->Save();
  seen += "items: work " + std::to_string(work->GetItems()->Count()) + ", calendar " +
          std::to_string(calendar->GetItems()->Count()) + "\n";
  // The calendar's parent is the store's root folder, which has no parent of its own.
  auto root = calendar->Parent();
  seen += "root " + Utf8(root->Name()) + " above it: " + (root->Parent() ? "a folder" : "none");
  auto roots = application.GetNamespace()->GetFolders();
  seen += " stores " + std::to_string(roots->Count()) + "\n";
  return seen;
}

std::string MailWithAnAttachment(Application& application, const std::filesystem::path& scratch) {
  auto mail = std::dynamic_pointer_cast<MailItem>(application.CreateItem(ItemType::Mail));
  // Without a MailItem the scenario returns text that cannot match the expected string, so it
  // fails instead of dereferencing null.
  if (!mail) return "no mail item";
  mail->SetSubject(u"Calendar files");
  mail->SetBody(u"Attached.");
  const auto file = scratch / "Calendar.ics";
  // With its CRLF line ends the content is 17 + 13 + 15 = 45 bytes, the size the expected text
  // records.
  WriteFile(file, "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nEND:VCALENDAR\r\n");
  auto attachments = mail->GetAttachments();
  std::string seen = "mail class " + std::to_string(mail->Class()) + " " + Utf8(mail->Subject()) +
                     " " + Utf8(mail->Body()) + " attachments " +
                     std::to_string(attachments->Count()) + "\n";
  attachments->Add(file.u16string());
  seen += "attached " + std::to_string(mail->GetAttachments()->Count()) + ": ";
  auto attachment = mail->GetAttachments()->Item(1);
  // Both the size and the bytes are compared with the file as written, so a changed line end or a
  // truncation shows up.
  seen += Utf8(attachment->FileName()) + " " + std::to_string(attachment->Content().size()) +
          " bytes, " + (attachment->Content() == ReadFile(file) ? "as written" : "changed") + "\n";
  return seen;
}

}  // namespace

std::shared_ptr<Items> CalendarItems(Application& application) {
  // Each call asks the namespace again for the items of the default calendar folder.
  return application.GetNamespace()->GetDefaultFolder(kFolderCalendar)->GetItems();
}

// Returns the item unsaved; the caller decides when to Save, which the Saved check in the first
// scenario relies on.
std::shared_ptr<AppointmentItem> NewAppointment(Items& items, const std::u16string& subject,
                                                double start, int minutes) {
  auto item = std::dynamic_pointer_cast<AppointmentItem>(items.Add(ItemType::Appointment));
  item->SetSubject(subject);
  item->SetStart(start);
  item->SetDuration(minutes);
  return item;
}

// Renders one item as one line. The entry id is printed only as whether it is non-empty, so the
// text stays the same across stores whose ids differ.
std::string DescribeAppointment(AppointmentItem& item) {
  return Utf8(item.Subject()) + " " + Text(item.Start()) + ">" + Text(item.End()) +
         " loc=" + Utf8(item.Location()) + " cat=" + Utf8(item.Categories()) +
         " res=" + Utf8(item.Resources()) + " body=" + Utf8(item.Body()) +
         " min=" + std::to_string(item.Duration()) + " in=" + Utf8(item.Parent()->Name()) +
         " id=" + std::to_string(!item.EntryID().empty()) +
         " allday=" + std::to_string(item.AllDayEvent()) +
         " rem=" + std::to_string(item.ReminderSet()) + "/" +
         std::to_string(item.ReminderMinutesBeforeStart()) +
         " sens=" + std::to_string(static_cast<int32_t>(item.Sensitivity())) +
         " imp=" + std::to_string(static_cast<int32_t>(item.Importance())) +
         " busy=" + std::to_string(static_cast<int32_t>(item.BusyStatus())) +
         " state=" + std::to_string(static_cast<int32_t>(item.RecurrenceState())) +
         " class=" + std::to_string(item.Class()) + " saved=" + std::to_string(item.Saved()) + "\n";
}

std::string WalkCalendar(Application& application, const std::u16string& filter) {
  auto items = CalendarItems(application);
  // The collection is sorted by start and set to include recurrences before any restriction is
  // applied. A restricted walk therefore also yields occurrences, in start order.
  items->Sort(u"[Start]", false);
  items->SetIncludeRecurrences(true);
  if (!filter.empty()) items = items->Restrict(filter);
  std::string walk;
  // The loop stops after 999 items, so a walk over a series without an end cannot run on
  // indefinitely.
  int guard = 0;
  for (auto item = items->GetFirst(); item && ++guard < 1000; item = items->GetNext()) {
    // Every walked item is taken to be an appointment; the reference cast throws std::bad_cast
    // otherwise, and that is not caught as a ComError.
    walk += DescribeAppointment(dynamic_cast<AppointmentItem&>(*item));
  }
  return walk;
}

const std::vector<SeamScenario>& SeamScenarios() {
  // Built once, on first use. The names also serve as the per-scenario folder names under scratch
  // and as the keys FindSeamScenario looks up.
  static const std::vector<SeamScenario> scenarios = {
      {"PlainItemsSavedRestrictedAndWalked", PlainItemsSavedRestrictedAndWalked,
       "before save: 0\n"
       "count 3\n"
       "Dentist 2010-06-07 10:00>2010-06-07 10:45 loc=Main Street cat=Health, Personal res=Chair 2 "
       "body=Bring the card.\r\n"
       "Ask about the bill: 40 \u20ac min=45 in=Calendar id=1 allday=0 rem=1/30 sens=2 imp=2 "
       "busy=3 state=0 class=26 saved=1\n"
       "It's quoted 2010-06-08 09:00>2010-06-08 10:00 loc= cat= res= body= min=60 in=Calendar id=1 "
       "allday=0 rem=1/15 sens=0 imp=1 busy=2 state=0 class=26 saved=1\n"
       "Holiday 2010-06-09 00:00>2010-06-10 00:00 loc= cat= res= body= min=1440 in=Calendar id=1 "
       "allday=1 rem=1/15 sens=0 imp=1 busy=2 state=0 class=26 saved=1\n"
       "restricted:\n"
       "It's quoted 2010-06-08 09:00>2010-06-08 10:00 loc= cat= res= body= min=60 in=Calendar id=1 "
       "allday=0 rem=1/15 sens=0 imp=1 busy=2 state=0 class=26 saved=1\n"
       "by start:\n"
       "It's quoted 2010-06-08 09:00>2010-06-08 10:00 loc= cat= res= body= min=60 in=Calendar id=1 "
       "allday=0 rem=1/15 sens=0 imp=1 busy=2 state=0 class=26 saved=1\n"
       "by subject, descending: It's quoted Holiday Dentist\n"
       "item 2: Holiday 2010-06-09 00:00>2010-06-10 00:00 loc= cat= res= body= min=1440 "
       "in=Calendar id=1 allday=1 rem=1/15 sens=0 imp=1 busy=2 state=0 class=26 saved=1\n"},
      {"DeletedItemsAreGone", DeletedItemsAreGone,
       "count 2\n"
       "Day 7 2010-06-07 09:00>2010-06-07 09:30 loc= cat= res= body= min=30 in=Calendar id=1 "
       "allday=0 rem=1/15 sens=0 imp=1 busy=2 state=0 class=26 saved=1\n"
       "Day 9 2010-06-09 09:00>2010-06-09 09:30 loc= cat= res= body= min=30 in=Calendar id=1 "
       "allday=0 rem=1/15 sens=0 imp=1 busy=2 state=0 class=26 saved=1\n"
       "found again: 0\n"},
      {"SeriesWithDeletedAndMovedOccurrences", SeriesWithDeletedAndMovedOccurrences,
       "Standup 2010-06-07 09:00>2010-06-07 09:15 loc= cat= res= body= min=15 in=Calendar id=1 "
       "allday=0 rem=1/15 sens=0 imp=1 busy=2 state=2 class=26 saved=1\n"
       "Standup, later 2010-06-14 11:00>2010-06-14 11:15 loc= cat= res= body= min=15 in=Calendar "
       "id=1 allday=0 rem=1/15 sens=0 imp=1 busy=2 state=3 class=26 saved=1\n"
       "Standup 2010-06-16 09:00>2010-06-16 09:15 loc= cat= res= body= min=15 in=Calendar id=1 "
       "allday=0 rem=1/15 sens=0 imp=1 busy=2 state=2 class=26 saved=1\n"
       "Standup 2010-06-21 09:00>2010-06-21 09:15 loc= cat= res= body= min=15 in=Calendar id=1 "
       "allday=0 rem=1/15 sens=0 imp=1 busy=2 state=2 class=26 saved=1\n"
       "pattern 1 every 1 mask 10 from 2010-06-07 00:00 to 2010-06-21 00:00 at 1899-12-30 09:00 "
       "times 5 open 0\n"
       "exception 2010-06-09 09:00 deleted\n"
       "exception 2010-06-14 09:00 moved to Standup, later 2010-06-14 11:00>2010-06-14 11:15 loc= "
       "cat= res= body= min=15 in=Calendar id=1 allday=0 rem=1/15 sens=0 imp=1 busy=2 state=3 "
       "class=26 saved=1\n"
       "parent Standup\n"},
      {"MonthlySeriesWithoutEnd", MonthlySeriesWithoutEnd,
       "pattern 3 every 2 mask 32 instance 5 open 1\n"
       "Rent 2010-03-26 08:00>2010-03-26 08:10 loc= cat= res= body= min=10 in=Calendar id=1 "
       "allday=0 rem=1/15 sens=0 imp=1 busy=2 state=2 class=26 saved=1\n"
       "Rent 2010-05-28 08:00>2010-05-28 08:10 loc= cat= res= body= min=10 in=Calendar id=1 "
       "allday=0 rem=1/15 sens=0 imp=1 busy=2 state=2 class=26 saved=1\n"
       "Rent 2010-07-30 08:00>2010-07-30 08:10 loc= cat= res= body= min=10 in=Calendar id=1 "
       "allday=0 rem=1/15 sens=0 imp=1 busy=2 state=2 class=26 saved=1\n"},
      {"RecipientsAddedTypedAndRemoved", RecipientsAddedTypedAndRemoved,
       "meeting 1\n"
       "2 bob@example.com <bob@example.com>\n"
       "3 Room 4 <room4@example.com>\n"},
      {"FoldersMadeFoundAndNamed", FoldersMadeFoundAndNamed,
       "Calendar \\\\Personal Folders\\Calendar type 1\n"
       "\\\\Personal Folders\\Calendar\\Club in Calendar\n"
       "\\\\Personal Folders\\Calendar\\Work in Calendar\n"
       "items: work 1, calendar 0\n"
       "root Personal Folders above it: none stores 1\n"},
      {"MailWithAnAttachment", MailWithAnAttachment,
       "mail class 43 Calendar files Attached. attachments 0\n"
       "attached 1: Calendar.ics 45 bytes, as written\n"},
  };
  return scenarios;
}

// Returns the first scenario with exactly that name, and throws std::invalid_argument for an
// unknown one.
const SeamScenario& FindSeamScenario(const std::string& name) {
  for (const auto& scenario : SeamScenarios()) {
    if (scenario.name == name) return scenario;
  }
  throw std::invalid_argument("no seam scenario " + name);
}

void RunSeamSuite(const OpenApplication& open, const std::filesystem::path& scratch,
                  const std::function<void(const SeamScenario&)>& afterEach) {
  // Restrictions are written in the user's short date format; this one is the tests'.
  // (A server in another process reads the prefix's own, the same en-US format.)
  struct UsersFormat {
    UsersFormat() {
      platform::OverrideUserDateTimeFormat(
          platform::DateTimeFormat{u"M/d/yyyy", u"h:mm tt", u"AM", u"PM"});
    }
    ~UsersFormat() { platform::OverrideUserDateTimeFormat(std::nullopt); }
  } format;
  for (const auto& scenario : SeamScenarios()) {
    SCOPED_TRACE(scenario.name);
    // Each scenario gets its own folder and therefore its own calendar.mirelo, so no scenario sees
    // another's items.
    const auto folder = scratch / scenario.name;
    std::filesystem::create_directories(folder);
    std::string seen;
    try {
      // The application object goes out of scope at the end of the try block, before the
      // comparison and before afterEach runs.
      auto application = open(folder / "calendar.mirelo");
      seen = scenario.run(*application, folder);
    } catch (const outlook::ComError& error) {
      // On a ComError, seen stays empty, so the comparison below fails as well, after the error's
      // description has been reported.
      ADD_FAILURE() << error.what() << " " << Utf8(error.Description());
    }
    EXPECT_EQ(seen, scenario.expected);
    // Called after every scenario, whether it passed or failed.
    if (afterEach) afterEach(scenario);
  }
}

}  // namespace mirelo::test
