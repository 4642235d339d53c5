// The session "--outlook" works through: folders found by walking the object model,
// items added one save at a time. Run here over the store's own object model, which
// must give what the store gives directly.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "cli/folder_path.h"
#include "cli/item_json.h"
#include "cli/outlook_session.h"
#include "cli/store_session.h"
#include "engine/core/outlook/application.h"
#include "engine/core/outlook/com_error.h"
#include "engine/core/outlook/folder.h"
#include "engine/core/outlook/items.h"
#include "engine/core/outlook/name_space.h"
#include "platform/utf.h"
#include "store/calendar_store.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace {

using mirelo::outlook::ItemType;
using mirelo::test::RunTool;
using mirelo::test::TempDir;
using mirelo::test::WithoutEntryIds;
namespace cli = mirelo::cli;

// Gives a folder's path in UTF-8, or "(none)" for a null pointer, so that two lookups compare
// equal as text both when they find the same folder and when neither finds one.
std::string PathOf(const std::shared_ptr<mirelo::outlook::Folder>& folder) {
  return folder ? platform::ToUtf8(folder->FolderPath()) : "(none)";
}

// Each path is resolved twice: once by walking the object model, once by the store's own lookup.
// The two must agree. The paths cover odd case, doubled and trailing backslashes, a
// store-qualified path, the bare store root, a missing folder and a top-level folder.
TEST(ObjectModelSession, FindsFoldersAsTheStoreDoes) {
  TempDir dir;
  const auto store = mirelo::store::CalendarStore::Open(dir / "s.mirelo");
  // Three nested levels, so that the deepest path in the table has a folder to find.
  store->EnsureFolder(u"Calendar\\Projects\\Late", ItemType::Appointment);
  const auto names = store->Application()->GetNamespace();
  const std::u16string paths[] = {
      u"",
      u"Calendar",
      u"calendar\\PROJECTS",
      u"Calendar\\\\Projects\\",
      u"\\\\Personal Folders\\Calendar\\Projects\\Late",
      u"\\\\personal folders",
      u"Calendar\\Missing",
      u"Inbox",
  };
  for (const auto& path : paths)
    EXPECT_EQ(PathOf(cli::FindFolder(*names, path)), PathOf(store->FolderByPath(path)))
        << platform::ToUtf8(path);
  // A path naming another store finds nothing here, rather than being resolved in this store.
  EXPECT_EQ(cli::FindFolder(*names, u"\\\\Other Store\\Calendar"), nullptr);
  // A namespace over one store gives exactly one root, named after that store.
  const auto roots = cli::StoreRoots(*names);
  ASSERT_EQ(roots.size(), 1u);
  EXPECT_EQ(PathOf(roots.front()), "\\\\Personal Folders");
}

TEST(ObjectModelSession, MakesMissingFoldersButNoStore) {
  TempDir dir;
  const auto store = mirelo::store::CalendarStore::Open(dir / "s.mirelo");
  const auto names = store->Application()->GetNamespace();
  // Every missing level below Calendar is made. The returned folder's path is the full one, store
  // root included.
  const auto made = cli::EnsureFolder(*names, u"Calendar\\New\\Deeper", ItemType::Appointment);
  EXPECT_EQ(PathOf(made), "\\\\Personal Folders\\Calendar\\New\\Deeper");
  // The store's direct lookup, given the path in another case, reaches the folder the walk made.
  EXPECT_EQ(PathOf(store->FolderByPath(u"calendar\\new\\deeper")), PathOf(made));
  // Made once: the second call finds what the first made.
  EXPECT_EQ(PathOf(cli::EnsureFolder(*names, u"CALENDAR\\new", ItemType::Appointment)),
            "\\\\Personal Folders\\Calendar\\New");
  // A folder in an unknown store is never made: the store itself is not created, and ComError is
  // thrown instead.
  EXPECT_THROW(cli::EnsureFolder(*names, u"\\\\Other Store\\Calendar", ItemType::Appointment),
               mirelo::outlook::ComError);
}

// The sample calendar (series with exceptions, zones, attendees, sub-folders) added
// through the object model lists as the same calendar added to the store directly.
TEST(ObjectModelSession, AddsTheSampleCalendarAsTheStoreDoes) {
  TempDir dir;
  std::ifstream in(MIRELO_SOURCE_DIR "/samples/calendar.json", std::ios::binary);
  const auto items = nlohmann::json::parse(in);
  const auto direct = mirelo::store::CalendarStore::Open(dir / "direct.mirelo");
  const auto walked = mirelo::store::CalendarStore::Open(dir / "walked.mirelo");
  // One store is fed directly and one through the object-model walk. Each sample item is read once
  // and given to both, each with a MAPI utils object from its own store.
  const auto directSession = cli::StoreSession(direct);
  const auto walkedSession = cli::ObjectModelSession(walked->Application(), walked->Redemption());
  for (const auto& item : items) {
    const auto input = cli::ReadItemJson(item);
    directSession->AddItem(*direct->Redemption()->CreateMapiUtils(), input);
    walkedSession->AddItem(*walked->Redemption()->CreateMapiUtils(), input);
  }
  const auto listDirect = RunTool({"list", "--json", "--store", (dir / "direct.mirelo").string()});
  const auto listWalked = RunTool({"list", "--json", "--store", (dir / "walked.mirelo").string()});
  ASSERT_EQ(listDirect.status, 0) << listDirect.err;
  // Entry ids differ from one store to the other, so they are removed before the two listings are
  // compared.
  EXPECT_EQ(WithoutEntryIds(listWalked.out), WithoutEntryIds(listDirect.out));
}

// Without the store's transaction the session takes back an item whose exceptions
// cannot all be applied, and a folder of another kind is refused before anything is
// written.
TEST(ObjectModelSession, AnItemThatFailsLeavesNothing) {
  TempDir dir;
  const auto store = mirelo::store::CalendarStore::Open(dir / "s.mirelo");
  const auto session = cli::ObjectModelSession(store->Application(), store->Redemption());
  const auto mapi = store->Redemption()->CreateMapiUtils();
  // The first item has an exception the session cannot apply. The second targets Inbox, a folder
  // that does not hold appointments.
  const char* failing[] = {
      R"({"subject":"a","start":"2010-03-04T09:00:00","recurrence":{"type":1,"exceptions":[{"originalDate":"2010-03-12T09:00:00","deleted":true}]}})",
      R"({"subject":"a","start":"2010-03-04T09:00:00","folder":"\\\\Personal Folders\\Inbox"})",
  };
  for (const char* text : failing) {
    EXPECT_THROW(session->AddItem(*mapi, cli::ReadItemJson(nlohmann::json::parse(text))),
                 mirelo::outlook::ComError)
        << text;
    // After each failure, nothing is listed and Inbox is empty. This shows that neither a
    // half-made series nor an item in the wrong folder is left behind.
    const auto listed = RunTool({"list", "--store", (dir / "s.mirelo").string()});
    EXPECT_EQ(listed.out, "") << text;
    const auto inbox = store->FolderByPath(u"Inbox");
    EXPECT_EQ(inbox->GetItems()->Count(), 0) << text;
  }
}

TEST(ObjectModelSession, OutlookAndAStoreAreOneChoice) {
  // Giving both a store and Outlook is a usage error (status 2), reported with the message checked
  // below.
  const auto both = RunTool({"list", "--outlook", "--store", "x.mirelo"});
  EXPECT_EQ(both.status, 2);
  EXPECT_NE(both.err.find("give either '--store' or '--outlook'"), std::string::npos) << both.err;
#ifndef _WIN32
  const auto none = RunTool({"folders", "--outlook"});
  EXPECT_EQ(none.status, 1);
  EXPECT_NE(none.err.find("cannot reach Outlook"), std::string::npos) << none.err;
#endif
}

}  // namespace
