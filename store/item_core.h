#pragma once

#include <memory>
#include <optional>
#include <string>

#include "store/item_record.h"
#include "store/store_context.h"

namespace mirelo::outlook {
class Folder;
}

namespace mirelo::store {

// The state behind one item handle, shared by the item and the collections it
// hands out (recipients, attachments), so that their changes are saved with it.
class ItemCore {
 public:
  ItemCore(std::shared_ptr<StoreContext> context, ItemRecord record, bool saved);

  const ItemRecord& Record() const;
  ItemRecord& Edit();  // marks the item changed
  StoreContext& Context() const { return *context_; }
  const std::shared_ptr<StoreContext>& SharedContext() const { return context_; }

  std::u16string EntryID() const;
  std::shared_ptr<outlook::Folder> Parent() const;
  void Save();
  bool Saved() const { return saved_; }
  void Delete();

 private:
  void CheckAlive() const;

  std::shared_ptr<StoreContext> context_;
  ItemRecord record_;
  // The item as stored, kept from the first change after a load or save, so that a
  // save writes only what changed.
  std::optional<ItemRecord> stored_;
  bool saved_;
  bool deleted_ = false;
};

// How the store's own objects (the safe item, the MAPI utilities) reach the state
// behind an item handed out by the seam.
class ItemCoreAccess {
 public:
  virtual ~ItemCoreAccess() = default;
  virtual const std::shared_ptr<ItemCore>& Core() const = 0;
};

}  // namespace mirelo::store
