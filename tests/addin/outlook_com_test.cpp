#include <gtest/gtest.h>

#include <windows.h>
#include <objbase.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "addin/late_bound.h"
#include "addin/late_bound_outlook.h"
#include "addin/outlook_ids.h"
#include "addin/variant_values.h"
#include "engine/core/ole_date.h"
#include "engine/core/outlook/com_error.h"
#include "engine/core/outlook/explorer.h"
#include "engine/core/outlook/folder.h"
#include "engine/core/outlook/folders.h"
#include "engine/core/outlook/items.h"
#include "engine/core/outlook/list_selection.h"
#include "engine/core/outlook/mail_item.h"
#include "engine/core/outlook/name_space.h"
#include "engine/core/outlook/recipient.h"
#include "engine/core/outlook/recipients.h"
#include "engine/core/outlook/recurrence_exception.h"
#include "engine/core/outlook/recurrence_exceptions.h"
#include "engine/core/outlook/recurrence_pattern.h"
#include "engine/core/outlook/selection.h"
#include "platform/locale_format.h"
#include "platform/utf.h"
#include "standins/outlook/com_objects.h"
#include "standins/outlook/module_state.h"
#include "store/calendar_store.h"
#include "tests/support/ole_date_text.h"
#include "tests/support/temp_dir.h"

// The late-bound seam over the stand-in's COM objects over a store, against the
// store's own objects: whatever the engines do must come out the same both ways.
namespace {

using namespace mirelo::outlook;
using mirelo::addin::LateBoundApplication;
using mirelo::outlook_standin::MakeApplication;
using mirelo::outlook_standin::ModuleState;
using mirelo::store::CalendarStore;

using mirelo::test::Date;
using mirelo::test::Text;

std::string Utf8(const std::u16string& text) { return platform::ToUtf8(text); }

class ComApartment {
 public:
  ComApartment() { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
  ~ComApartment() { CoUninitialize(); }
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;
};

std::shared_ptr<Items> Calendar(Application& application) {
  return application.GetNamespace()->GetDefaultFolder(kFolderCalendar)->GetItems();
}

std::shared_ptr<AppointmentItem> NewAppointment(Items& items, const std::u16string& subject,
                                                double start, int minutes) {
  auto item = std::dynamic_pointer_cast<AppointmentItem>(items.Add(ItemType::Appointment));
  item->SetSubject(subject);
  item->SetStart(start);
  item->SetDuration(minutes);
  return item;
}

std::string Describe(AppointmentItem& item) {
  return Utf8(item.Subject()) + " " + Text(item.Start()) + ">" + Text(item.End()) +
         " loc=" + Utf8(item.Location()) + " cat=" + Utf8(item.Categories()) +
         " res=" + Utf8(item.Resources()) + " body=" + Utf8(item.Body()) +
         " min=" + std::to_string(item.Duration()) + " in=" + Utf8(item.Parent()->Name()) +
         " id=" + std::to_string(!item.EntryID().empty()) +
         " allday=" + std::to_string(item.AllDayEvent()) +
         " rem=" + std::to_string(item.ReminderSet()) + "/" +
         std::to_string(item.ReminderMinutesBeforeStart()) +
         " sens=" + std::to_string(item.Sensitivity()) +
         " imp=" + std::to_string(item.Importance()) +
         " busy=" + std::to_string(item.BusyStatus()) +
         " state=" + std::to_string(item.RecurrenceState()) +
         " class=" + std::to_string(item.Class()) + " saved=" + std::to_string(item.Saved()) + "\n";
}

// Every item of the calendar with its occurrences, in order of start.
std::string Walk(Application& application, const std::u16string& filter = {}) {
  auto items = Calendar(application);
  items->Sort(u"[Start]", false);
  items->SetIncludeRecurrences(true);
  if (!filter.empty()) items = items->Restrict(filter);
  std::string walk;
  int guard = 0;
  for (auto item = items->GetFirst(); item && ++guard < 1000; item = items->GetNext()) {
    walk += Describe(dynamic_cast<AppointmentItem&>(*item));
  }
  return walk;
}

// What the engines do, each a script over the seam that returns what it saw.
struct Scenario {
  const char* name;
  std::function<std::string(Application&)> run;
};

const Scenario kScenarios[] = {
    {"PlainItemsSavedRestrictedAndWalked",
     [](Application& application) {
       auto items = Calendar(application);
       auto first = NewAppointment(*items, u"Dentist", Date(2010, 6, 7, 10), 45);
       first->SetLocation(u"Main Street");
       first->SetResources(u"Chair 2");
       first->SetBody(u"Bring the card.\r\nAsk about the bill: 40 \u20ac");
       first->SetCategories(u"Health, Personal");
       first->SetReminderSet(true);
       first->SetReminderMinutesBeforeStart(30);
       first->SetSensitivity(2);
       first->SetImportance(2);
       first->SetBusyStatus(3);
       std::string seen = "before save: " + std::to_string(first->Saved()) + "\n";
       first->Save();
       auto second = NewAppointment(*items, u"Holiday", Date(2010, 6, 9), 24 * 60);
       second->SetAllDayEvent(true);
       second->Save();
       NewAppointment(*items, u"It's quoted", Date(2010, 6, 8, 9), 60)->Save();
       seen += "count " + std::to_string(Calendar(application)->Count()) + "\n";
       seen += Walk(application);
       seen += "restricted:\n" + Walk(application, u"[Subject] = 'It''s quoted'");
       seen += "by start:\n" + Walk(application,
                                    u"[Start] >= '6/8/2010 12:00 AM' And "
                                    u"[Start] < '6/9/2010 12:00 AM'");
       auto bySubject = Calendar(application);
       bySubject->Sort(u"[Subject]", true);
       seen += "by subject, descending:";
       for (int32_t i = 1; i <= bySubject->Count(); ++i)
         seen += " " + Utf8(bySubject->Item(i)->Subject());
       seen += "\n";
       auto byIndex = std::dynamic_pointer_cast<AppointmentItem>(Calendar(application)->Item(2));
       seen += "item 2: " + Describe(*byIndex);
       return seen;
     }},
    {"SeriesWithDeletedAndMovedOccurrences",
     [](Application& application) {
       auto items = Calendar(application);
       auto master = NewAppointment(*items, u"Standup", Date(2010, 6, 7, 9), 15);
       auto pattern = master->GetRecurrencePattern();
       pattern->SetRecurrenceType(1);
       pattern->SetDayOfWeekMask(2 | 8);  // Monday and Wednesday
       pattern->SetOccurrences(5);
       master->Save();
       master->GetRecurrencePattern()->GetOccurrence(Date(2010, 6, 9, 9))->Delete();
       auto moved = master->GetRecurrencePattern()->GetOccurrence(Date(2010, 6, 14, 9));
       moved->SetStart(Date(2010, 6, 14, 11));
       moved->SetSubject(u"Standup, later");
       moved->Save();
       std::string seen = Walk(application);
       auto again = std::dynamic_pointer_cast<AppointmentItem>(Calendar(application)->GetFirst());
       auto read = again->GetRecurrencePattern();
       seen += "pattern " + std::to_string(read->RecurrenceType()) + " every " +
               std::to_string(read->Interval()) + " mask " + std::to_string(read->DayOfWeekMask()) +
               " from " + Text(read->PatternStartDate()) + " to " + Text(read->PatternEndDate()) +
               " at " + Text(read->StartTime()) + " times " + std::to_string(read->Occurrences()) +
               " open " + std::to_string(read->NoEndDate()) + "\n";
       auto exceptions = read->Exceptions();
       for (int32_t i = 1; i <= exceptions->Count(); ++i) {
         auto exception = exceptions->Item(i);
         seen += "exception " + Text(exception->OriginalDate()) +
                 (exception->Deleted() ? " deleted"
                                       : " moved to " + Describe(*exception->GetAppointmentItem()));
         seen += "\n";
       }
       seen += "parent " + Utf8(read->Parent()->Subject()) + "\n";
       return seen;
     }},
    {"RecipientsAddedTypedAndRemoved",
     [](Application& application) {
       auto item = NewAppointment(*Calendar(application), u"Review", Date(2010, 6, 7, 14), 60);
       item->SetMeetingStatus(1);
       auto recipients = item->GetRecipients();
       recipients->Add(u"Ann Smith <ann@example.com>");
       recipients->Add(u"bob@example.com")->SetType(2);
       recipients->Add(u"Room 4 <room4@example.com>")->SetType(3);
       recipients->Remove(1);
       item->Save();
       auto saved = std::dynamic_pointer_cast<AppointmentItem>(Calendar(application)->GetFirst());
       std::string seen = "meeting " + std::to_string(saved->MeetingStatus()) + "\n";
       auto list = saved->GetRecipients();
       for (int32_t i = 1; i <= list->Count(); ++i) {
         auto recipient = list->Item(i);
         seen += std::to_string(recipient->Type()) + " " + Utf8(recipient->Name()) + " <" +
                 Utf8(recipient->Address()) + ">\n";
       }
       return seen;
     }},
    {"FoldersMadeFoundAndNamed",
     [](Application& application) {
       auto calendar = application.GetNamespace()->GetDefaultFolder(kFolderCalendar);
       calendar->GetFolders()->Add(u"Work", ItemType::Appointment);
       calendar->GetFolders()->Add(u"Club", ItemType::Appointment);
       std::string seen = Utf8(calendar->Name()) + " " + Utf8(calendar->FolderPath()) + " type " +
                          std::to_string(static_cast<int>(calendar->DefaultItemType())) + "\n";
       auto subfolders = calendar->GetFolders();
       for (int32_t i = 1; i <= subfolders->Count(); ++i) {
         auto folder = subfolders->Item(i);
         auto found = application.GetNamespace()->GetFolderFromID(folder->EntryID());
         seen += Utf8(found->FolderPath()) + " in " + Utf8(found->Parent()->Name()) + "\n";
       }
       auto root = calendar->Parent();
       seen +=
           "root " + Utf8(root->Name()) + " above it: " + (root->Parent() ? "a folder" : "none");
       auto roots = application.GetNamespace()->GetFolders();
       seen += " stores " + std::to_string(roots->Count()) + "\n";
       return seen;
     }},
    {"MailCreatedWithoutAFolder",
     [](Application& application) {
       auto mail = std::dynamic_pointer_cast<MailItem>(application.CreateItem(ItemType::Mail));
       if (!mail) return std::string("no mail item");
       mail->SetSubject(u"Calendar files");
       mail->SetBody(u"Attached.");
       return "mail class " + std::to_string(mail->Class()) + " " + Utf8(mail->Subject()) + " " +
              Utf8(mail->Body()) + " attachments " +
              std::to_string(mail->GetAttachments()->Count()) + "\n";
     }},
};

class OutlookOverCom : public ::testing::Test {
 protected:
  OutlookOverCom() {
    platform::OverrideUserDateTimeFormat(
        platform::DateTimeFormat{u"M/d/yyyy", u"h:mm tt", u"AM", u"PM"});
  }
  ~OutlookOverCom() override { platform::OverrideUserDateTimeFormat(std::nullopt); }

  // The stand-in's application over `store`, as COM hands it to the add-in.
  platform::ComPtr<IUnknown> ComApplication(const CalendarStore& store) {
    platform::ComPtr<IUnknown> unknown;
    EXPECT_HRESULT_SUCCEEDED(MakeApplication(store.Application(), u"14.0.4760.1000")
                                 .QueryInterface(IID_IUnknown, unknown));
    return unknown;
  }
  std::shared_ptr<Application> Seam(const CalendarStore& store) {
    return LateBoundApplication(ComApplication(store));
  }

  ComApartment apartment_;
  mirelo::test::TempDir dir_;
  std::shared_ptr<CalendarStore> direct_ = CalendarStore::Open(dir_ / "direct.mirelo");
  std::shared_ptr<CalendarStore> overCom_ = CalendarStore::Open(dir_ / "com.mirelo");
};

TEST_F(OutlookOverCom, TheEnginesCallsSeeWhatTheStoreSees) {
  for (const auto& scenario : kScenarios) {
    SCOPED_TRACE(scenario.name);
    auto direct = CalendarStore::Open(dir_ / (std::string(scenario.name) + ".direct"));
    auto overCom = CalendarStore::Open(dir_ / (std::string(scenario.name) + ".com"));
    const int32_t objects = ModuleState::LiveObjects();
    std::string expected;
    std::string seen;
    try {
      expected = scenario.run(*direct->Application());
      seen = scenario.run(*Seam(*overCom));
    } catch (const ComError& error) {
      ADD_FAILURE() << error.what();
    }
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(seen, expected);
    // Every reference the seam took was given back once: no object is left over,
    // and one released twice would have gone before its last user (or crashed).
    EXPECT_EQ(ModuleState::LiveObjects(), objects);
  }
}

TEST_F(OutlookOverCom, WhatTheSeamWroteIsInTheStore) {
  kScenarios[1].run(*Seam(*overCom_));
  const std::string throughCom = Walk(*Seam(*overCom_));
  EXPECT_EQ(Walk(*overCom_->Application()), throughCom);
  EXPECT_NE(throughCom.find("Standup, later"), std::string::npos);
}

// The seam holds one reference to the application while it lives and gives it back
// once; the objects it met on the way are gone with it.
TEST_F(OutlookOverCom, TheSeamGivesBackEveryReferenceOnce) {
  const int32_t objects = ModuleState::LiveObjects();
  platform::ComPtr<IUnknown> application = ComApplication(*overCom_);
  const auto references = [&] {
    application->AddRef();
    return application->Release();
  };
  const ULONG alone = references();
  {
    auto seam = LateBoundApplication(application);
    EXPECT_EQ(references(), alone + 1);
    kScenarios[1].run(*seam);
    kScenarios[2].run(*seam);
    EXPECT_EQ(references(), alone + 1);
  }
  EXPECT_EQ(references(), alone);
  EXPECT_EQ(ModuleState::LiveObjects(), objects + 1);
  application.Reset();
  EXPECT_EQ(ModuleState::LiveObjects(), objects);
}

// A failing call reaches the engines as the same ComError, status and text, that
// the store raised inside the COM object: the text travels in EXCEPINFO.
struct FailureCase {
  const char* name;
  std::function<void(Application&)> call;
};

const FailureCase kFailures[] = {
    {"FilterThatDoesNotParse", [](Application& a) { Calendar(a)->Restrict(u"[Start] >= "); }},
    {"FilterOnAnUnknownProperty",
     [](Application& a) { Calendar(a)->Restrict(u"[Colour] = 'red'"); }},
    {"ItemBeyondTheEnd", [](Application& a) { Calendar(a)->Item(7); }},
    {"OccurrenceAtNoOccurrence",
     [](Application& a) {
       auto item = NewAppointment(*Calendar(a), u"Series", Date(2010, 6, 7, 9), 30);
       item->GetRecurrencePattern()->SetOccurrences(3);
       item->Save();
       item->GetRecurrencePattern()->GetOccurrence(Date(2010, 6, 8, 9));
     }},
    {"FolderOfAnExistingName",
     [](Application& a) {
       auto folders = a.GetNamespace()->GetDefaultFolder(kFolderCalendar)->GetFolders();
       folders->Add(u"Twice", ItemType::Appointment);
       folders->Add(u"Twice", ItemType::Appointment);
     }},
    {"RecipientBeyondTheEnd",
     [](Application& a) {
       NewAppointment(*Calendar(a), u"Alone", Date(2010, 6, 7, 9), 30)->GetRecipients()->Item(1);
     }},
};

std::string FailureOf(const std::function<void(Application&)>& call, Application& application) {
  try {
    call(application);
  } catch (const ComError& error) {
    char status[16];
    std::snprintf(status, sizeof status, "%08X", static_cast<unsigned>(error.Status()));
    return std::string(status) + " " + Utf8(error.Description());
  }
  return "no failure";
}

TEST_F(OutlookOverCom, AFailingCallIsTheStoresComError) {
  for (const auto& failure : kFailures) {
    SCOPED_TRACE(failure.name);
    const int32_t objects = ModuleState::LiveObjects();
    const std::string expected = FailureOf(failure.call, *direct_->Application());
    EXPECT_NE(expected, "no failure");
    EXPECT_EQ(FailureOf(failure.call, *Seam(*overCom_)), expected);
    EXPECT_EQ(ModuleState::LiveObjects(), objects);
  }
}

// The store's application with an explorer window open on the default calendar,
// the given items selected in it.
class ApplicationWithExplorer : public Application, public Explorer {
 public:
  ApplicationWithExplorer(std::shared_ptr<Application> store,
                          std::vector<std::shared_ptr<Item>> selected)
      : store_(std::move(store)), selected_(std::move(selected)) {}

  std::shared_ptr<NameSpace> GetNamespace() override { return store_->GetNamespace(); }
  std::shared_ptr<Explorer> ActiveExplorer() override {
    return std::shared_ptr<Explorer>(store_, this);  // lives as long as the test's object
  }
  std::shared_ptr<Item> CreateItem(ItemType type) override { return store_->CreateItem(type); }
  std::shared_ptr<Folder> CurrentFolder() override {
    return store_->GetNamespace()->GetDefaultFolder(kFolderCalendar);
  }
  std::shared_ptr<mirelo::outlook::Selection> GetSelection() override {
    return mirelo::outlook::SelectionOf(selected_);
  }

 private:
  std::shared_ptr<Application> store_;
  std::vector<std::shared_ptr<Item>> selected_;
};

std::string DescribeSelection(Application& application) {
  auto explorer = application.ActiveExplorer();
  std::string seen = "in " + Utf8(explorer->CurrentFolder()->FolderPath()) + "\n";
  auto selection = explorer->GetSelection();
  for (int32_t i = 1; i <= selection->Count(); ++i) {
    auto item = selection->Item(i);
    if (auto appointment = std::dynamic_pointer_cast<AppointmentItem>(item)) {
      seen += "appointment " + Describe(*appointment);
    } else if (std::dynamic_pointer_cast<MailItem>(item)) {
      seen += "mail " + Utf8(item->Subject()) + "\n";
    }
  }
  return seen;
}

TEST_F(OutlookOverCom, TheSelectionOfTheActiveExplorerIsTheSameOverCom) {
  auto items = Calendar(*overCom_->Application());
  auto first = NewAppointment(*items, u"Picked", Date(2010, 6, 7, 10), 30);
  first->Save();
  auto mail = overCom_->Application()->CreateItem(ItemType::Mail);
  mail->SetSubject(u"A mail among them");
  auto second = NewAppointment(*items, u"Also picked", Date(2010, 6, 8, 10), 30);
  second->Save();
  auto application = std::make_shared<ApplicationWithExplorer>(
      overCom_->Application(), std::vector<std::shared_ptr<Item>>{second, mail, first});

  const int32_t objects = ModuleState::LiveObjects();
  const std::string expected = DescribeSelection(*application);
  platform::ComPtr<IUnknown> com;
  ASSERT_HRESULT_SUCCEEDED(
      MakeApplication(application, u"12.0.4518.1014").QueryInterface(IID_IUnknown, com));
  EXPECT_EQ(DescribeSelection(*LateBoundApplication(com)), expected);
  com.Reset();
  EXPECT_EQ(ModuleState::LiveObjects(), objects);
}

// A folder whose every answer is an error that claims success (status 0).
class FolderFailingWithSuccess : public Folder {
 public:
  std::u16string Name() const override { throw ComError(kSOk, u"Half a failure"); }
  std::u16string FolderPath() const override { return Name(); }
  std::u16string EntryID() const override { return Name(); }
  ItemType DefaultItemType() const override { throw ComError(kSOk, u"Half a failure"); }
  std::shared_ptr<Items> GetItems() override { throw ComError(kSOk, u"Half a failure"); }
  std::shared_ptr<Folders> GetFolders() override { throw ComError(kSOk, u"Half a failure"); }
  std::shared_ptr<Folder> Parent() const override { return nullptr; }
};

// An error must not reach the caller as success with an empty answer: the COM
// object reports it as a failure whatever status it carried.
TEST_F(OutlookOverCom, AnErrorWithoutAFailingStatusStillFails) {
  platform::ComPtr<IDispatch> dispatch;
  ASSERT_HRESULT_SUCCEEDED(
      mirelo::outlook_standin::MakeFolder(std::make_shared<FolderFailingWithSuccess>())
          .QueryInterface(IID_IDispatch, dispatch));
  const mirelo::addin::LateBound folder(dispatch, mirelo::addin::ObjectKind::Folder,
                                        std::make_shared<mirelo::addin::DispatchIds>());
  for (const char16_t* member : {u"Name", u"DefaultItemType", u"Items"}) {
    SCOPED_TRACE(platform::ToUtf8(member));
    try {
      folder.Get(member);
      ADD_FAILURE() << "no ComError";
    } catch (const ComError& error) {
      EXPECT_LT(error.Status(), 0);
      EXPECT_EQ(error.Description(), u"Half a failure");
    }
  }
}

TEST_F(OutlookOverCom, AMemberIsLookedUpOncePerInterface) {
  const auto add = [&](int fromDay, int toDay) {
    auto items = Calendar(*Seam(*overCom_));
    for (int day = fromDay; day <= toDay; ++day) {
      NewAppointment(*items, u"Day", Date(2010, 6, day, 9), 30)->Save();
    }
  };
  add(1, 3);
  auto application = Seam(*overCom_);
  int32_t before = ModuleState::NameLookups();
  Walk(*application);
  const int32_t walkLookups = ModuleState::NameLookups() - before;
  EXPECT_GT(walkLookups, 0);

  // More items and a second walk over the same connection ask for no name again.
  add(4, 6);
  before = ModuleState::NameLookups();
  const std::string walk = Walk(*application);
  EXPECT_EQ(std::count(walk.begin(), walk.end(), '\n'), 6);
  EXPECT_EQ(ModuleState::NameLookups(), before);

  // A new connection has a cache of its own, filled by as many look-ups as before,
  // however many items it walks.
  before = ModuleState::NameLookups();
  Walk(*Seam(*overCom_));
  EXPECT_EQ(ModuleState::NameLookups() - before, walkLookups);
}

TEST_F(OutlookOverCom, TheApplicationAnswersByNameAsOutlookDoes) {
  auto ids = std::make_shared<mirelo::addin::DispatchIds>();
  platform::ComPtr<IDispatch> dispatch;
  ASSERT_HRESULT_SUCCEEDED(ComApplication(*overCom_).QueryInterface(IID_IDispatch, dispatch));
  const mirelo::addin::LateBound application(dispatch, mirelo::addin::ObjectKind::Application, ids);
  EXPECT_EQ(mirelo::addin::ToText(application.Get(u"Version")), u"14.0.4760.1000");
  // The store shows no window: no explorer is open, and the seam says so with null.
  const mirelo::addin::LateBound explorers(mirelo::addin::ToObject(application.Get(u"Explorers")),
                                           mirelo::addin::ObjectKind::Explorers, ids);
  EXPECT_EQ(mirelo::addin::ToLong(explorers.Get(u"Count")), 0);
  EXPECT_EQ(Seam(*overCom_)->ActiveExplorer(), nullptr);

  // Session and GetNamespace("MAPI") are the same namespace; PickFolder, without a
  // window to show, picks the default calendar.
  const mirelo::addin::LateBound session(mirelo::addin::ToObject(application.Get(u"Session")),
                                         mirelo::addin::ObjectKind::NameSpace, ids);
  const mirelo::addin::LateBound picked(mirelo::addin::ToObject(session.Call(u"PickFolder")),
                                        mirelo::addin::ObjectKind::Folder, ids);
  EXPECT_EQ(mirelo::addin::ToText(picked.Get(u"FolderPath")),
            overCom_->DefaultCalendar()->FolderPath());

  // The items collection has Outlook's own interface id, as callers that bind early
  // expect; its type information says the same.
  const auto items = mirelo::addin::ToObject(picked.Get(u"Items"));
  platform::ComPtr<IUnknown> itemsInterface;
  EXPECT_HRESULT_SUCCEEDED(items.QueryInterface(mirelo::addin::kIidItems, itemsInterface));
  platform::ComPtr<ITypeInfo> info;
  ASSERT_HRESULT_SUCCEEDED(items->GetTypeInfo(0, LOCALE_USER_DEFAULT, info.Put()));
  TYPEATTR* attributes = nullptr;
  ASSERT_HRESULT_SUCCEEDED(info->GetTypeAttr(&attributes));
  EXPECT_TRUE(IsEqualIID(attributes->guid, mirelo::addin::kIidItems));
  EXPECT_TRUE(attributes->wTypeFlags & TYPEFLAG_FDUAL);
  info->ReleaseTypeAttr(attributes);

  // An optional argument left out takes Outlook's default.
  std::vector<platform::ComVariant> arguments;
  arguments.emplace_back(std::u16string_view(u"Without a type"));
  arguments.push_back(mirelo::addin::MissingValue());
  const mirelo::addin::LateBound folders(mirelo::addin::ToObject(picked.Get(u"Folders")),
                                         mirelo::addin::ObjectKind::Folders, ids);
  const mirelo::addin::LateBound added(
      mirelo::addin::ToObject(folders.Call(u"Add", std::move(arguments))),
      mirelo::addin::ObjectKind::Folder, ids);
  EXPECT_EQ(mirelo::addin::ToLong(added.Get(u"DefaultItemType")),
            static_cast<int32_t>(ItemType::Appointment));

  // Only the MAPI namespace exists; a member that does not exist is a ComError too.
  std::vector<platform::ComVariant> other;
  other.emplace_back(std::u16string_view(u"OTHER"));
  EXPECT_THROW(application.Call(u"GetNamespace", std::move(other)), ComError);
  EXPECT_THROW(application.Get(u"NoSuchMember"), ComError);
}

TEST_F(OutlookOverCom, AnObjectThatIsNotOutlooksApplicationIsRefused) {
  platform::ComPtr<IUnknown> folder;
  ASSERT_HRESULT_SUCCEEDED(mirelo::outlook_standin::MakeFolder(overCom_->DefaultCalendar())
                               .QueryInterface(IID_IUnknown, folder));
  EXPECT_THROW(LateBoundApplication(folder), ComError);
}

}  // namespace
