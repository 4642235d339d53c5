#pragma once

#include <memory>
#include <vector>

#include "engine/core/outlook/folders.h"
#include "store/store_context.h"

namespace mirelo::store {

// The subfolders of one folder; with parent 0, the store roots (this store's one).
class StoreFolders : public outlook::Folders {
 public:
  StoreFolders(std::shared_ptr<StoreContext> context, int64_t parentId)
      : context_(std::move(context)), parentId_(parentId) {}
  int32_t Count() const override;
  std::shared_ptr<outlook::Folder> Item(int32_t index) override;
  std::shared_ptr<outlook::Folder> Add(const std::u16string& name, outlook::ItemType type) override;

 private:
  std::vector<int64_t> Ids() const;
  std::shared_ptr<StoreContext> context_;
  int64_t parentId_;
};

}  // namespace mirelo::store
