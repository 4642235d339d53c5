/*
 * Tests the folder tree a new store exposes through the namespace: one root with six typed
 * children, and lookup and creation by path regardless of case. It also covers several spellings
 * of the root, concurrent folder creation from two store handles, limits on path depth and length,
 * entry ID round trips, and the refusal of duplicate or malformed names. Each test gets a fresh
 * store file in its own temporary directory.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "engine/core/outlook/application.h"
#include "engine/core/outlook/com_error.h"
#include "engine/core/outlook/folder.h"
#include "engine/core/outlook/folders.h"
#include "engine/core/outlook/name_space.h"
#include "platform/utf.h"
#include "store/calendar_store.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace mirelo::outlook;
using mirelo::store::CalendarStore;

class StoreFolders : public ::testing::Test {
 protected:
  mirelo::test::TempDir dir_;
  // Members initialise in declaration order, so dir_ exists before its path is used to open the
  // store.
  std::shared_ptr<CalendarStore> store_ = CalendarStore::Open(dir_ / "store.mirelo");
};

TEST_F(StoreFolders, RootHoldsCalendarAndFoldersOfOtherTypes) {
  const auto roots = store_->Application()->GetNamespace()->GetFolders();
  ASSERT_EQ(roots->Count(), 1);
  const auto root = roots->Item(1);
  EXPECT_EQ(root->Name(), u"Personal Folders");
  EXPECT_EQ(root->FolderPath(), u"\\\\Personal Folders");
  EXPECT_EQ(root->Parent(), nullptr);

  // Item(i + 1) is compared with expected[i], so the children must be listed in exactly this
  // order, which is alphabetical here.
  const struct {
    const char16_t* name;
    ItemType type;
  } expected[] = {{u"Calendar", ItemType::Appointment}, {u"Contacts", ItemType::Contact},
                  {u"Deleted Items", ItemType::Mail},   {u"Inbox", ItemType::Mail},
                  {u"Notes", ItemType::Note},           {u"Tasks", ItemType::Task}};
  const auto children = root->GetFolders();
  ASSERT_EQ(children->Count(), 6);
  // Folders.Item is 1-based, hence i + 1.
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(children->Item(i + 1)->Name(), expected[i].name);
    EXPECT_EQ(children->Item(i + 1)->DefaultItemType(), expected[i].type);
  }
}

TEST_F(StoreFolders, PathsFindAndCreateFoldersIgnoringCase) {
  EXPECT_EQ(store_->FolderByPath(u"\\\\Personal Folders\\calendar")->FolderPath(),
            u"\\\\Personal Folders\\Calendar");
  // A well-formed path to a folder that does not exist yields nullptr. A path under another
  // store's root throws ComError instead.
  EXPECT_EQ(store_->FolderByPath(u"Calendar\\Work"), nullptr);
  EXPECT_THROW(store_->FolderByPath(u"\\\\Other Store\\Calendar"), ComError);

  // Both missing levels, Работа and then 東京, are created under Calendar. Their non-ASCII names
  // must read back unchanged in FolderPath and Parent.
  const auto created =
      store_->EnsureFolder(u"\\\\Personal Folders\\Calendar\\Работа\\東京", ItemType::Appointment);
  EXPECT_EQ(created->FolderPath(), u"\\\\Personal Folders\\Calendar\\Работа\\東京");
  EXPECT_EQ(created->DefaultItemType(), ItemType::Appointment);
  EXPECT_EQ(created->Parent()->Name(), u"Работа");
  // Asking again finds the same folder rather than making another.
  EXPECT_EQ(store_->EnsureFolder(u"Calendar\\Работа\\東京", ItemType::Appointment)->EntryID(),
            created->EntryID());
}

// People type the root with one backslash and in any case; each spelling leads to
// the same folder, never to a folder named after the store below its root.
TEST_F(StoreFolders, EverySpellingOfTheRootNamesTheStore) {
  const auto calendar = store_->DefaultCalendar()->EntryID();
  const char16_t* spellings[] = {u"\\\\Personal Folders\\Calendar", u"\\Personal Folders\\Calendar",
                                 u"\\\\personal folders\\CALENDAR", u"\\PERSONAL FOLDERS\\Calendar",
                                 u"Calendar"};
  for (const auto* path : spellings) {
    EXPECT_EQ(store_->FolderByPath(path)->EntryID(), calendar);
    EXPECT_EQ(store_->EnsureFolder(path, ItemType::Appointment)->EntryID(), calendar);
  }
  EXPECT_EQ(store_->EnsureFolder(u"\\Personal Folders\\Calendar\\Sub", ItemType::Appointment)
                ->FolderPath(),
            u"\\\\Personal Folders\\Calendar\\Sub");
  // The root still has exactly six children, so no spelling made a folder named after the store
  // below the root.
  EXPECT_EQ(store_->Application()->GetNamespace()->GetFolders()->Item(1)->GetFolders()->Count(), 6);
  EXPECT_THROW(store_->EnsureFolder(u"\\Other Store\\Calendar", ItemType::Appointment), ComError);
}

// Two processes that add into the same new folders at once: whichever makes a
// folder, the other finds it and uses it.
TEST_F(StoreFolders, FoldersMadeAtOnceByTwoWritersAreShared) {
  // Both writers try to make F0 to F199 in the same order, so they race on every folder. The final
  // count of exactly 200 shows no folder was made twice and no race ended in a ComError.
  constexpr int kFolders = 200;
  std::atomic<int> failures{0};
  const auto writer = [&] {
    // Each thread opens its own store on the same file, as a second process would.
    const auto store = CalendarStore::Open(dir_ / "store.mirelo");
    for (int i = 0; i < kFolders; ++i) {
      try {
        store->EnsureFolder(u"Calendar\\F" + platform::FromUtf8(std::to_string(i)),
                            ItemType::Appointment);
      } catch (const ComError&) {
        ++failures;
      }
    }
  };
  std::thread first(writer), second(writer);
  first.join();
  second.join();
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(store_->DefaultCalendar()->GetFolders()->Count(), kFolders);
}

// Every read of a path walks it, so a path to be made is bounded in depth and length;
// within the bounds the path reads back whole.
TEST_F(StoreFolders, NewPathsAreBoundedInDepthAndLength) {
  // deep(n) builds a path of n levels; for example, deep(3) is "Calendar\\d\\d".
  const auto deep = [](size_t levels) {
    std::u16string path = u"Calendar";
    for (size_t i = 1; i < levels; ++i) path += u"\\d";
    return path;
  };
  // A path of exactly kMaxFolderDepth levels is accepted and reads back with the root prefix,
  // while one level more throws.
  const auto deepest =
      store_->EnsureFolder(deep(CalendarStore::kMaxFolderDepth), ItemType::Appointment);
  EXPECT_EQ(deepest->FolderPath(),
            u"\\\\Personal Folders\\" + deep(CalendarStore::kMaxFolderDepth));
  EXPECT_THROW(
      store_->EnsureFolder(deep(CalendarStore::kMaxFolderDepth + 1), ItemType::Appointment),
      ComError);
  // This name alone is kMaxFolderPathLength long, so with "Calendar\\" in front the path exceeds
  // the bound. Creation throws and leaves nothing for FolderByPath to find.
  const std::u16string longName(CalendarStore::kMaxFolderPathLength, u'n');
  EXPECT_THROW(store_->EnsureFolder(u"Calendar\\" + longName, ItemType::Appointment), ComError);
  EXPECT_EQ(store_->FolderByPath(u"Calendar\\" + longName), nullptr);
}

TEST_F(StoreFolders, EntryIdsAreUniqueAndLeadBackToTheFolder) {
  const auto ns = store_->Application()->GetNamespace();
  const auto calendar = ns->GetDefaultFolder(kFolderCalendar);
  const auto inbox = ns->GetDefaultFolder(kFolderInbox);
  EXPECT_NE(calendar->EntryID(), inbox->EntryID());
  EXPECT_EQ(ns->GetFolderFromID(inbox->EntryID())->Name(), u"Inbox");
  // An ID that matches no folder throws rather than returning null.
  EXPECT_THROW(ns->GetFolderFromID(u"00000000"), ComError);
}

TEST_F(StoreFolders, AddRefusesADuplicateOrBadName) {
  const auto calendar = store_->DefaultCalendar();
  calendar->GetFolders()->Add(u"Team", ItemType::Appointment);
  // The duplicate check ignores case, so "team" collides with "Team". A backslash is refused as it
  // would split a path, and the empty name is refused too; only the first Add leaves a folder.
  EXPECT_THROW(calendar->GetFolders()->Add(u"team", ItemType::Appointment), ComError);
  EXPECT_THROW(calendar->GetFolders()->Add(u"a\\b", ItemType::Appointment), ComError);
  EXPECT_THROW(calendar->GetFolders()->Add(u"", ItemType::Appointment), ComError);
  EXPECT_EQ(calendar->GetFolders()->Count(), 1);
}

}  // namespace
