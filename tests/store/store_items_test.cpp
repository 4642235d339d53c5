/*
 * Tests items in the calendar store through the Outlook-style objects. It checks that every
 * appointment property and recipient survives save and reopen, that start, end and duration stay
 * consistent, and that out-of-range values fail without side effects. It also covers deletion,
 * sorting by start, mail attachments and which item types can be added. The later tests cover
 * transactions: BeginWrites batches, which commit or are undone, and GroupWrites groups. A second
 * connection sees a group's writes only once Finish, the end of the group's span, or the group's
 * destruction commits them. The fixture keeps one store open on a file in a temporary directory
 * and can reopen it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "engine/core/outlook/application.h"
#include "engine/core/outlook/appointment_item.h"
#include "engine/core/outlook/attachment.h"
#include "engine/core/outlook/attachments.h"
#include "engine/core/outlook/com_error.h"
#include "engine/core/outlook/folder.h"
#include "engine/core/outlook/items.h"
#include "engine/core/outlook/mail_item.h"
#include "engine/core/outlook/recipient.h"
#include "engine/core/outlook/recipients.h"
#include "store/calendar_store.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace mirelo::outlook;
using mirelo::store::CalendarStore;

// Yields null when the item is not an appointment; tests assert on that before use.
std::shared_ptr<AppointmentItem> AsAppointment(const std::shared_ptr<Item>& item) {
  return std::dynamic_pointer_cast<AppointmentItem>(item);
}

class StoreItems : public ::testing::Test {
 protected:
  std::shared_ptr<AppointmentItem> NewAppointment() {
    return AsAppointment(store_->DefaultCalendar()->GetItems()->Add(ItemType::Appointment));
  }
  // Releases the current store before opening the file again, so reads after this go through a
  // fresh open of what was saved.
  std::shared_ptr<CalendarStore> Reopen() {
    store_.reset();
    store_ = CalendarStore::Open(file_);
    return store_;
  }

  mirelo::test::TempDir dir_;
  // file_ is declared after dir_ and before store_ because the initialisers use them in that
  // order.
  std::filesystem::path file_ = dir_ / "store.mirelo";
  std::shared_ptr<CalendarStore> store_ = CalendarStore::Open(file_);
};

TEST_F(StoreItems, EveryPropertySurvivesSaveAndReopen) {
  auto item = NewAppointment();
  EXPECT_FALSE(item->Saved());
  EXPECT_TRUE(item->EntryID().empty());
  item->SetSubject(u"Réunion — 会议 — Встреча 🎉");
  item->SetBody(u"Line one\r\nΓραμμή δύο\r\n");
  item->SetLocation(u"Zürich, Raum 4");
  item->SetResources(u"Beamer");
  item->SetCategories(u"Business, Ünïcode");
  item->SetStart(40241.375);  // 2010-03-04 09:00
  item->SetEnd(40241.40625);  // 09:45
  item->SetAllDayEvent(false);
  item->SetReminderSet(true);
  item->SetReminderMinutesBeforeStart(10);
  item->SetSensitivity(Sensitivity::kPrivate);
  item->SetImportance(Importance::kHigh);
  item->SetBusyStatus(BusyStatus::kOutOfOffice);
  item->SetMeetingStatus(MeetingStatus::kMeeting);
  auto recipients = item->GetRecipients();
  // The "name <address>" form is split into name and address. A bare address, as in the next line,
  // reads back with the address as its name too.
  recipients->Add(u"Ана Петровић <ana@example.rs>")->SetType(2);
  recipients->Add(u"room@example.com")->SetType(3);
  item->Save();
  EXPECT_TRUE(item->Saved());
  const std::u16string id = item->EntryID();
  // An unsaved item has an empty EntryID; once saved it has a 56-character one.
  EXPECT_EQ(id.size(), 56u);

  Reopen();
  const auto items = store_->DefaultCalendar()->GetItems();
  ASSERT_EQ(items->Count(), 1);
  const auto back = AsAppointment(items->Item(1));
  ASSERT_TRUE(back);
  EXPECT_TRUE(back->Saved());
  EXPECT_EQ(back->EntryID(), id);
  EXPECT_EQ(back->Class(), kClassAppointment);
  EXPECT_EQ(back->Subject(), u"Réunion — 会议 — Встреча 🎉");
  EXPECT_EQ(back->Body(), u"Line one\r\nΓραμμή δύο\r\n");
  EXPECT_EQ(back->Location(), u"Zürich, Raum 4");
  EXPECT_EQ(back->Resources(), u"Beamer");
  EXPECT_EQ(back->Categories(), u"Business, Ünïcode");
  EXPECT_NEAR(back->Start(), 40241.375, 1e-9);
  EXPECT_NEAR(back->End(), 40241.40625, 1e-9);
  // Duration comes from end minus start: 40241.40625 − 40241.375 = 0.03125 days, which is 45
  // minutes.
  EXPECT_EQ(back->Duration(), 45);
  EXPECT_FALSE(back->AllDayEvent());
  EXPECT_TRUE(back->ReminderSet());
  EXPECT_EQ(back->ReminderMinutesBeforeStart(), 10);
  EXPECT_EQ(back->Sensitivity(), Sensitivity::kPrivate);
  EXPECT_EQ(back->Importance(), Importance::kHigh);
  EXPECT_EQ(back->BusyStatus(), BusyStatus::kOutOfOffice);
  EXPECT_EQ(back->MeetingStatus(), MeetingStatus::kMeeting);
  EXPECT_FALSE(back->IsRecurring());
  EXPECT_EQ(back->RecurrenceState(), RecurrenceState::kNotRecurring);
  const auto r = back->GetRecipients();
  ASSERT_EQ(r->Count(), 2);
  EXPECT_EQ(r->Item(1)->Name(), u"Ана Петровић");
  EXPECT_EQ(r->Item(1)->Address(), u"ana@example.rs");
  EXPECT_EQ(r->Item(1)->Type(), 2);
  EXPECT_EQ(r->Item(2)->Name(), u"room@example.com");
  EXPECT_EQ(r->Item(2)->Type(), 3);
  EXPECT_EQ(back->Parent()->Name(), u"Calendar");
}

TEST_F(StoreItems, StartMovesEndAndDurationSetsEnd) {
  auto item = NewAppointment();
  item->SetStart(40241.375);
  // 90 minutes is 0.0625 days, so End becomes 40241.375 + 0.0625 = 40241.4375.
  item->SetDuration(90);
  EXPECT_NEAR(item->End(), 40241.4375, 1e-9);
  item->SetStart(40242.375);  // a day later, same length
  EXPECT_NEAR(item->End(), 40242.4375, 1e-9);
  EXPECT_EQ(item->Duration(), 90);
}

TEST_F(StoreItems, OutOfRangeValuesFailAndChangeNothing) {
  auto item = NewAppointment();
  item->SetStart(40241.5);
  // Each call must throw ComError with a negative status. For example, 40241.25 for End lies
  // before the start 40241.5, and Item(5) asks past the recipients present.
  const std::vector<std::pair<const char*, std::function<void()>>> cases = {
      {"sensitivity 4", [&] { item->SetSensitivity(static_cast<Sensitivity>(4)); }},
      {"importance -1", [&] { item->SetImportance(static_cast<Importance>(-1)); }},
      {"busy status 4", [&] { item->SetBusyStatus(static_cast<BusyStatus>(4)); }},
      {"meeting status 2", [&] { item->SetMeetingStatus(static_cast<MeetingStatus>(2)); }},
      {"negative reminder", [&] { item->SetReminderMinutesBeforeStart(-5); }},
      {"negative duration", [&] { item->SetDuration(-1); }},
      {"end before start", [&] { item->SetEnd(40241.25); }},
      {"recipient type 9", [&] { item->GetRecipients()->Add(u"a@b.c")->SetType(9); }},
      {"empty recipient", [&] { item->GetRecipients()->Add(u"  "); }},
      {"recipient 5", [&] { item->GetRecipients()->Item(5); }},
  };
  for (const auto& [name, call] : cases) {
    try {
      call();
      ADD_FAILURE() << name << ": no error";
    } catch (const ComError& error) {
      EXPECT_LT(error.Status(), 0) << name;
    }
  }
  // The checks after the loop show that failed setters left sensitivity at its default and kept
  // the start.
  EXPECT_EQ(item->Sensitivity(), Sensitivity::kNormal);
  EXPECT_NEAR(item->Start(), 40241.5, 1e-9);
}

TEST_F(StoreItems, DeleteRemovesTheItemAndItsHandleDies) {
  auto keep = NewAppointment();
  keep->SetSubject(u"keep");
  keep->Save();
  auto gone = NewAppointment();
  gone->SetSubject(u"gone");
  gone->GetRecipients()->Add(u"x@example.com");
  gone->Save();
  EXPECT_NE(gone->EntryID(), keep->EntryID());
  gone->Delete();
  // After Delete, the handle refuses both reads and saves with ComError.
  EXPECT_THROW(gone->Subject(), ComError);
  EXPECT_THROW(gone->Save(), ComError);
  const auto items = Reopen()->DefaultCalendar()->GetItems();
  ASSERT_EQ(items->Count(), 1);
  EXPECT_EQ(items->Item(1)->Subject(), u"keep");
}

TEST_F(StoreItems, SortByStartWalksInOrder) {
  const double starts[] = {40243.5, 40241.5, 40242.5};
  for (const double start : starts) {
    auto item = NewAppointment();
    item->SetStart(start);
    item->Save();
  }
  const auto items = store_->DefaultCalendar()->GetItems();
  // The second argument to Sort is descending. The starts were saved out of order, so ascending
  // order must reorder them.
  items->Sort(u"[Start]", false);
  std::vector<double> seen;
  for (auto item = items->GetFirst(); item; item = items->GetNext())
    seen.push_back(AsAppointment(item)->Start());
  EXPECT_EQ(seen, (std::vector<double>{40241.5, 40242.5, 40243.5}));
  items->Sort(u"[Start]", true);
  EXPECT_NEAR(AsAppointment(items->GetFirst())->Start(), 40243.5, 1e-9);
  // Sorting by a property the collection does not know throws.
  EXPECT_THROW(items->Sort(u"[Colour]", false), ComError);
  // A collection sees items added after it was made.
  NewAppointment()->Save();
  EXPECT_EQ(items->Count(), 4);
}

TEST_F(StoreItems, MailItemKeepsItsAttachmentsWhenDisplayed) {
  const auto file = dir_ / "week.ics";
  mirelo::test::WriteFile(file, "BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n");
  auto mail =
      std::dynamic_pointer_cast<MailItem>(store_->Application()->CreateItem(ItemType::Mail));
  ASSERT_TRUE(mail);
  mail->SetSubject(u"Exported calendar");
  mail->GetAttachments()->Add(file.u16string());
  // Attaching a file that does not exist throws and adds nothing, so exactly one attachment is
  // expected later.
  EXPECT_THROW(mail->GetAttachments()->Add((dir_ / "missing.ics").u16string()), ComError);
  // Display is what stores the mail; after reopening, it is found in Inbox.
  mail->Display();

  const auto inbox = Reopen()->Application()->GetNamespace();
  const auto items = store_->FolderByPath(u"Inbox")->GetItems();
  ASSERT_EQ(items->Count(), 1);
  const auto back = std::dynamic_pointer_cast<MailItem>(items->Item(1));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Class(), kClassMail);
  ASSERT_EQ(back->GetAttachments()->Count(), 1);
  // The attachment keeps only the file's name, without its directory, and reads back the bytes
  // that were written to the file.
  EXPECT_EQ(back->GetAttachments()->Item(1)->FileName(), u"week.ics");
  EXPECT_EQ(back->GetAttachments()->Item(1)->Content(), "BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n");
}

TEST_F(StoreItems, OnlyAppointmentsAndMailCanBeCreated) {
  // Adding a contact throws, even though the store has a Contacts folder.
  EXPECT_THROW(store_->DefaultCalendar()->GetItems()->Add(ItemType::Contact), ComError);
}

}  // namespace

namespace {

// Writes in a batch are one transaction: kept whole by Commit, and without it undone
// so that a collection read meanwhile no longer lists them.
TEST_F(StoreItems, AWriteBatchKeepsItsWritesWholeOrNotAtAll) {
  const auto items = store_->DefaultCalendar()->GetItems();
  // The first pass lets the batch go out of scope without Commit, and the second pass commits. The
  // items collection, made before both passes, must show 2 inside the batch and afterwards 0 or 2.
  for (const bool commit : {false, true}) {
    {
      auto batch = store_->BeginWrites();
      for (const char16_t* subject : {u"First", u"Second"}) {
        auto item = NewAppointment();
        item->SetSubject(subject);
        item->Save();
      }
      EXPECT_EQ(items->Count(), 2) << "inside the batch";
      if (commit) batch.Commit();
    }
    EXPECT_EQ(items->Count(), commit ? 2 : 0) << commit;
  }
  // Reopening shows only the committed pair, so the undone pass left nothing in the file.
  EXPECT_EQ(Reopen()->DefaultCalendar()->GetItems()->Count(), 2);
}

}  // namespace

namespace {

// Grouped writes reach the file in groups, and none that succeeded is dropped: a
// reader elsewhere sees nothing of an open group, and everything after Finish.
TEST_F(StoreItems, WriteGroupsKeepEveryWriteThatSucceeded) {
  const auto items = store_->DefaultCalendar()->GetItems();
  // Opens a separate store on the same file for each count, so it sees only writes already
  // committed.
  const auto countElsewhere = [this] {
    return CalendarStore::Open(file_)->DefaultCalendar()->GetItems()->Count();
  };
  // A one-hour span keeps the group open through these saves, so only Finish commits them.
  auto groups = store_->GroupWrites(std::chrono::hours(1));
  for (const char16_t* subject : {u"First", u"Second"}) {
    auto item = NewAppointment();
    item->SetSubject(subject);
    item->Save();
  }
  EXPECT_EQ(items->Count(), 2) << "this connection sees its own group";
  EXPECT_EQ(countElsewhere(), 0) << "the group is open";
  groups->Finish();
  EXPECT_EQ(countElsewhere(), 2);

  // A group commits when its span is over, at the end of the write that finds it so.
  groups = store_->GroupWrites(std::chrono::milliseconds(0));
  auto third = NewAppointment();
  third->SetSubject(u"Third");
  third->Save();
  // With a span of zero, the span is already over when this save ends, so the save commits its own
  // group.
  EXPECT_EQ(countElsewhere(), 3);
  // Going away commits too.
  auto fourth = NewAppointment();
  // fourth is added before this group opens, but its Save runs inside the group. That pending
  // write is what the reset must commit.
  groups = store_->GroupWrites(std::chrono::hours(1));
  fourth->SetSubject(u"Fourth");
  fourth->Save();
  groups.reset();
  EXPECT_EQ(countElsewhere(), 4);
}

}  // namespace
