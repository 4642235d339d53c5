/*
 * Declares a folder handle that is only the store's shared context and a row id. Holding the
 * context by shared_ptr keeps the store's connection open while the handle lives.
 */
#pragma once

#include <memory>

#include "engine/core/outlook/folder.h"
#include "store/store_context.h"

namespace mirelo::store {

class StoreFolder : public outlook::Folder {
 public:
  StoreFolder(std::shared_ptr<StoreContext> context, int64_t id)
      : context_(std::move(context)), id_(id) {}

  std::u16string Name() const override;
  std::u16string FolderPath() const override;
  std::u16string EntryID() const override;
  outlook::ItemType DefaultItemType() const override;
  std::shared_ptr<outlook::Items> GetItems() override;
  std::shared_ptr<outlook::Folders> GetFolders() override;
  std::shared_ptr<outlook::Folder> Parent() const override;

  // Exposes the row id to store code outside the Outlook interface.
  int64_t Id() const { return id_; }

 private:
  std::shared_ptr<StoreContext> context_;
  int64_t id_;
};

}  // namespace mirelo::store
