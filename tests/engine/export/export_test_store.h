/*
 * Gives export tests a real calendar store in its own temporary folder. Item describes an entry
 * whose end lies a given number of minutes after its start. Add writes it through the store's item
 * creation, and Find reads it back from the default calendar by subject.
 */
#pragma once

#include <memory>

#include "engine/core/ole_date.h"
#include "engine/core/outlook/appointment_item.h"
#include "engine/core/outlook/folder.h"
#include "engine/core/outlook/items.h"
#include "engine/core/outlook/mapi_utils.h"
#include "engine/core/outlook/redemption_factory.h"
#include "store/calendar_store.h"
#include "store/seed/item_creation.h"
#include "tests/support/temp_dir.h"

namespace mirelo::test {

// A fresh store in a temporary folder, filled item by item as `mirelo add` does.
class ExportTestStore {
 public:
  // Relies on dir and store being built before this list uses them, which holds because members
  // are initialised in their declared order.
  ExportTestStore()
      : store(store::CalendarStore::Open(dir / "calendar.mirelo")),
        mapi(store->Redemption()->CreateMapiUtils()) {}

  static store::ItemInput Item(std::u16string subject, OleDate start, int minutes = 60) {
    store::ItemInput input;
    input.subject = std::move(subject);
    input.start = start;
    input.end = AddMinutes(start, minutes);
    return input;
  }

  void Add(const store::ItemInput& input) { store::CreateItemFromInput(*store, *mapi, input); }

  // The only item of the default calendar with this subject.
  std::shared_ptr<outlook::AppointmentItem> Find(const std::u16string& subject) {
    const auto items = store->DefaultCalendar()->GetItems();
    // Returns the first match, so a subject used twice yields whichever item the collection lists
    // first; a match of another item type becomes nullptr through the cast.
    for (auto item = items->GetFirst(); item; item = items->GetNext())
      if (item->Subject() == subject)
        return std::dynamic_pointer_cast<outlook::AppointmentItem>(item);
    return nullptr;
  }

  // Declared before store, so the folder exists when calendar.mirelo is opened in it, and it
  // outlives the store, which is destroyed first.
  TempDir dir;
  std::shared_ptr<store::CalendarStore> store;
  std::shared_ptr<outlook::MapiUtils> mapi;
};

// Dereferences MakeOleDate's result without a check, so callers must pass a real date and time.
inline OleDate At(int year, int month, int day, int hour = 0, int minute = 0) {
  return *MakeOleDate(year, month, day, hour, minute);
}

}  // namespace mirelo::test
