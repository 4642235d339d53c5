/*
 * Declares the store's namespace, which holds only the shared store context and passes it to each
 * folder it makes.
 */
#pragma once

#include <memory>

#include "engine/core/outlook/name_space.h"
#include "store/store_context.h"

namespace mirelo::store {

class StoreNameSpace : public outlook::NameSpace {
 public:
  explicit StoreNameSpace(std::shared_ptr<StoreContext> context) : context_(std::move(context)) {}
  std::shared_ptr<outlook::Folders> GetFolders() override;
  std::shared_ptr<outlook::Folder> GetDefaultFolder(int32_t which) override;
  std::shared_ptr<outlook::Folder> GetFolderFromID(const std::u16string& entryId) override;

 private:
  std::shared_ptr<StoreContext> context_;
};

}  // namespace mirelo::store
