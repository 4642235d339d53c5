#include <gtest/gtest.h>

#include <functional>

#include "engine/core/outlook/appointment_item.h"
#include "engine/core/outlook/com_error.h"
#include "engine/core/outlook/folder.h"
#include "engine/core/outlook/items.h"
#include "engine/core/outlook/mapi_utils.h"
#include "engine/core/outlook/named_properties.h"
#include "engine/core/outlook/redemption_factory.h"
#include "store/calendar_store.h"
#include "store/database.h"
#include "store/store_error.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace mirelo::outlook;
using mirelo::store::CalendarStore;
using mirelo::store::StoreError;

// Whatever SQLite answers while items are worked on reaches the caller as Outlook's
// own failure, which the engines and the tool count per item; no other exception
// type leaves the store.
TEST(StoreFailure, AFailingStoreFailsTheCallAsOutlookWould) {
  mirelo::test::TempDir dir;
  const auto file = dir / "store.mirelo";
  const auto store = CalendarStore::Open(file);
  const auto items = store->DefaultCalendar()->GetItems();
  const auto item = items->Add(ItemType::Appointment);
  item->SetSubject(u"kept");
  item->Save();
  const auto mapi = store->Redemption()->CreateMapiUtils();

  // Another program takes the tables away behind the open store.
  mirelo::store::Database(file).Execute(
      "ALTER TABLE items RENAME TO items_gone; "
      "ALTER TABLE named_properties RENAME TO named_gone;");
  const struct {
    const char* name;
    std::function<void()> call;
  } cases[] = {
      {"Items.Count", [&] { store->DefaultCalendar()->GetItems()->Count(); }},
      {"Items.GetFirst", [&] { store->DefaultCalendar()->GetItems()->GetFirst(); }},
      {"Item.Save",
       [&] {
         item->SetSubject(u"changed");
         item->Save();
       }},
      {"Item.Delete", [&] { item->Delete(); }},
      {"MapiUtils.GetIDsFromNames",
       [&] { mapi->GetIDsFromNames(item, kPsetidAppointment, 0x7FFF, true); }},
  };
  for (const auto& c : cases) {
    try {
      c.call();
      ADD_FAILURE() << c.name << " did not fail";
    } catch (const ComError& error) {
      EXPECT_EQ(error.Status(), kMapiCallFailed) << c.name;
      EXPECT_FALSE(error.Description().empty()) << c.name;
    } catch (...) {
      ADD_FAILURE() << c.name << " failed with another exception than ComError";
    }
  }
}

// Before the store is open there is no item to fail, only a file to refuse.
TEST(StoreFailure, AFileSQLiteCannotOpenIsRefusedAsAStoreError) {
  mirelo::test::TempDir dir;
  const auto file = dir / "no such folder" / "store.mirelo";
  try {
    CalendarStore::Open(file);
    ADD_FAILURE() << "opened";
  } catch (const StoreError& error) {
    EXPECT_NE(std::string(error.what()).find("cannot be opened as a calendar store: "),
              std::string::npos)
        << error.what();
  }
}

}  // namespace
