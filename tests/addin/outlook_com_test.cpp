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
#include "platform/win32/com_apartment.h"
#include "standins/outlook/com_objects.h"
#include "standins/outlook/module_state.h"
#include "store/calendar_store.h"
#include "tests/support/ole_date_text.h"
#include "tests/support/seam_suite.h"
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

using mirelo::test::CalendarItems;
using mirelo::test::FindSeamScenario;
using mirelo::test::NewAppointment;
using mirelo::test::WalkCalendar;

std::shared_ptr<Items> Calendar(Application& application) { return CalendarItems(application); }
std::string Describe(AppointmentItem& item) { return mirelo::test::DescribeAppointment(item); }
std::string Walk(Application& application, const std::u16string& filter = {}) {
  return WalkCalendar(application, filter);
}
std::string RunScenario(const char* scenario, Application& application,
                        const std::filesystem::path& scratch) {
  return FindSeamScenario(scenario).run(application, scratch);
}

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

  platform::ComApartment apartment_;
  mirelo::test::TempDir dir_;
  std::shared_ptr<CalendarStore> direct_ = CalendarStore::Open(dir_ / "direct.mirelo");
  std::shared_ptr<CalendarStore> overCom_ = CalendarStore::Open(dir_ / "com.mirelo");
};

// The shared scenarios over the stand-in's COM objects in this process, the store
// behind them.
TEST_F(OutlookOverCom, TheEnginesCallsAnswerAsOutlooksDo) {
  int32_t objects = ModuleState::LiveObjects();
  std::vector<std::shared_ptr<CalendarStore>> stores;
  mirelo::test::RunSeamSuite(
      [&](const std::filesystem::path& file) {
        objects = ModuleState::LiveObjects();
        stores.push_back(CalendarStore::Open(file));
        return Seam(*stores.back());
      },
      dir_.path(),
      [&](const mirelo::test::SeamScenario&) {
        // Every reference the seam took was given back once: no object is left over,
        // and one released twice would have gone before its last user (or crashed).
        EXPECT_EQ(ModuleState::LiveObjects(), objects);
      });
}

TEST_F(OutlookOverCom, WhatTheSeamWroteIsInTheStore) {
  RunScenario("SeriesWithDeletedAndMovedOccurrences", *Seam(*overCom_), dir_.path());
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
    RunScenario("SeriesWithDeletedAndMovedOccurrences", *seam, dir_.path());
    RunScenario("RecipientsAddedTypedAndRemoved", *seam, dir_.path());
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

  // Folders answer by name too, without regard to case, as scripts walk a path.
  const mirelo::addin::LateBound roots(mirelo::addin::ToObject(session.Get(u"Folders")),
                                       mirelo::addin::ObjectKind::Folders, ids);
  const auto itemNamed = [&](const mirelo::addin::LateBound& list, std::u16string_view name) {
    std::vector<platform::ComVariant> byName;
    byName.emplace_back(name);
    return mirelo::addin::LateBound(mirelo::addin::ToObject(list.Call(u"Item", std::move(byName))),
                                    mirelo::addin::ObjectKind::Folder, ids);
  };
  const auto root = itemNamed(roots, u"personal folders");
  const mirelo::addin::LateBound rootFolders(mirelo::addin::ToObject(root.Get(u"Folders")),
                                             mirelo::addin::ObjectKind::Folders, ids);
  EXPECT_EQ(mirelo::addin::ToText(itemNamed(rootFolders, u"CALENDAR").Get(u"FolderPath")),
            overCom_->DefaultCalendar()->FolderPath());
  try {
    itemNamed(rootFolders, u"No such folder");
    ADD_FAILURE() << "no ComError";
  } catch (const ComError& error) {
    EXPECT_EQ(error.Status(), kMapiNotFound);
  }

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
