#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/core/outlook/appointment_item.h"
#include "engine/core/outlook/folder.h"
#include "engine/core/outlook/mapi_utils.h"
#include "store/calendar_store.h"
#include "store/seed/item_input.h"

namespace mirelo::store {

// The calendar folders of items by their path, looked up once for many items. Only
// folders that existed are kept: one made for an item goes again when that item
// fails, so the next item looks for it anew.
class ItemFolders {
 public:
  explicit ItemFolders(const store::CalendarStore& store) : store_(store) {}
  // The folder of `path` (empty: the default calendar); null when there is none.
  // Throws ComError for a folder of another item type.
  std::shared_ptr<outlook::Folder> Existing(const std::u16string& path);

 private:
  const store::CalendarStore& store_;
  std::map<std::u16string, std::shared_ptr<outlook::Folder>> found_;
};

// Creates and saves one appointment from a checked input, in one transaction. The
// folder is made when missing, in the same transaction, so an item that fails
// leaves no folder behind; a folder of another item type fails with a ComError
// before anything is written.
void CreateItemFromInput(const store::CalendarStore& store, outlook::MapiUtils& mapi,
                         const ItemInput& input);
// The same, with the folders looked up through `folders`.
void CreateItemFromInput(const store::CalendarStore& store, outlook::MapiUtils& mapi,
                         const ItemInput& input, ItemFolders& folders);

// A new appointment in `folder`, not yet saved.
std::shared_ptr<outlook::AppointmentItem> NewAppointment(outlook::Folder& folder);
// Sets a new appointment from a checked input and saves it, with a series'
// exceptions. It is the caller's to keep this whole: a failure may leave the item
// saved without its exceptions.
void FillAppointment(const std::shared_ptr<outlook::AppointmentItem>& item,
                     outlook::MapiUtils& mapi, const ItemInput& input);

}  // namespace mirelo::store
