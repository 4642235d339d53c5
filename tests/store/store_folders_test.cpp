#include <gtest/gtest.h>

#include "engine/core/outlook/application.h"
#include "engine/core/outlook/com_error.h"
#include "engine/core/outlook/folder.h"
#include "engine/core/outlook/folders.h"
#include "engine/core/outlook/name_space.h"
#include "store/calendar_store.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace mirelo::outlook;
using mirelo::store::CalendarStore;

class StoreFolders : public ::testing::Test {
 protected:
  mirelo::test::TempDir dir_;
  std::shared_ptr<CalendarStore> store_ = CalendarStore::Open(dir_ / "store.mirelo");
};

TEST_F(StoreFolders, RootHoldsCalendarAndFoldersOfOtherTypes) {
  const auto roots = store_->Application()->GetNamespace()->GetFolders();
  ASSERT_EQ(roots->Count(), 1);
  const auto root = roots->Item(1);
  EXPECT_EQ(root->Name(), u"Personal Folders");
  EXPECT_EQ(root->FolderPath(), u"\\\\Personal Folders");
  EXPECT_EQ(root->Parent(), nullptr);

  const struct {
    const char16_t* name;
    ItemType type;
  } expected[] = {{u"Calendar", ItemType::Appointment}, {u"Contacts", ItemType::Contact},
                  {u"Deleted Items", ItemType::Mail},   {u"Inbox", ItemType::Mail},
                  {u"Notes", ItemType::Note},           {u"Tasks", ItemType::Task}};
  const auto children = root->GetFolders();
  ASSERT_EQ(children->Count(), 6);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(children->Item(i + 1)->Name(), expected[i].name);
    EXPECT_EQ(children->Item(i + 1)->DefaultItemType(), expected[i].type);
  }
}

TEST_F(StoreFolders, PathsFindAndCreateFoldersIgnoringCase) {
  EXPECT_EQ(store_->FolderByPath(u"\\\\Personal Folders\\calendar")->FolderPath(),
            u"\\\\Personal Folders\\Calendar");
  EXPECT_EQ(store_->FolderByPath(u"Calendar\\Work"), nullptr);
  EXPECT_THROW(store_->FolderByPath(u"\\\\Other Store\\Calendar"), ComError);

  const auto created =
      store_->EnsureFolder(u"\\\\Personal Folders\\Calendar\\Работа\\東京", ItemType::Appointment);
  EXPECT_EQ(created->FolderPath(), u"\\\\Personal Folders\\Calendar\\Работа\\東京");
  EXPECT_EQ(created->DefaultItemType(), ItemType::Appointment);
  EXPECT_EQ(created->Parent()->Name(), u"Работа");
  // Asking again finds the same folder rather than making another.
  EXPECT_EQ(store_->EnsureFolder(u"Calendar\\Работа\\東京", ItemType::Appointment)->EntryID(),
            created->EntryID());
}

TEST_F(StoreFolders, EntryIdsAreUniqueAndLeadBackToTheFolder) {
  const auto ns = store_->Application()->GetNamespace();
  const auto calendar = ns->GetDefaultFolder(kFolderCalendar);
  const auto inbox = ns->GetDefaultFolder(kFolderInbox);
  EXPECT_NE(calendar->EntryID(), inbox->EntryID());
  EXPECT_EQ(ns->GetFolderFromID(inbox->EntryID())->Name(), u"Inbox");
  EXPECT_THROW(ns->GetFolderFromID(u"00000000"), ComError);
}

TEST_F(StoreFolders, AddRefusesADuplicateOrBadName) {
  const auto calendar = store_->DefaultCalendar();
  calendar->GetFolders()->Add(u"Team", ItemType::Appointment);
  EXPECT_THROW(calendar->GetFolders()->Add(u"team", ItemType::Appointment), ComError);
  EXPECT_THROW(calendar->GetFolders()->Add(u"a\\b", ItemType::Appointment), ComError);
  EXPECT_THROW(calendar->GetFolders()->Add(u"", ItemType::Appointment), ComError);
  EXPECT_EQ(calendar->GetFolders()->Count(), 1);
}

}  // namespace
