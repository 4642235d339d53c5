/*
 * Holds one item's record and whether it is saved, changed or deleted; each accessor first checks
 * the item is alive. Edit snapshots the stored record before the first change, and Save passes
 * that snapshot to SaveItem so only differences are written.
 */
#include "store/item_core.h"

#include "engine/core/outlook/com_error.h"
#include "store/entry_ids.h"
#include "store/item_properties.h"
#include "store/item_repository.h"
#include "store/series_master.h"
#include "store/store_folder.h"

namespace mirelo::store {

ItemCore::ItemCore(std::shared_ptr<StoreContext> context, ItemRecord record, bool saved)
    : context_(std::move(context)), record_(std::move(record)), saved_(saved) {}

void ItemCore::CheckAlive() const {
  if (deleted_)
    throw outlook::ComError(outlook::kMapiObjectDeleted, u"The item has been moved or deleted.");
}

const ItemRecord& ItemCore::Record() const {
  CheckAlive();
  return record_;
}

ItemRecord& ItemCore::Edit() {
  CheckAlive();
  // Only a saved item with a row gets a snapshot, and only once: later edits keep the first, so it
  // still matches the database.
  if (saved_ && record_.rowId != 0 && !stored_) stored_ = record_;
  saved_ = false;
  return record_;
}

std::u16string ItemCore::EntryID() const {
  CheckAlive();
  return record_.rowId == 0 ? std::u16string() : ItemEntryId(context_->uid, record_.rowId);
}

std::shared_ptr<outlook::Folder> ItemCore::Parent() const {
  CheckAlive();
  return std::make_shared<StoreFolder>(context_, record_.folderId);
}

void ItemCore::Save() {
  CheckAlive();
  // As in Outlook, saving an unchanged item writes nothing; nor does it put back
  // what another handle of the same item has saved since.
  if (saved_ && record_.rowId != 0) return;
  // PrepareMaster and RefreshDerivedDates change the record before SaveItem, so their results are
  // written and compared with the snapshot.
  PrepareMaster(*context_, record_);
  RefreshDerivedDates(*context_, record_);
  SaveItem(*context_, record_, stored_ ? &*stored_ : nullptr);
  stored_.reset();
  saved_ = true;
}

void ItemCore::Delete() {
  CheckAlive();
  // An unsaved item has no row to delete; if DeleteItem throws, deleted_ stays false.
  if (record_.rowId != 0) DeleteItem(*context_, record_.rowId);
  deleted_ = true;
}

}  // namespace mirelo::store
