/*
 * Lists the subfolders of one folder, or with parent 0 the store's single root. The ids are
 * queried again on every Count or Item call, so a folder added meanwhile is seen at once.
 */
#include "store/store_folders.h"

#include "engine/core/outlook/com_error.h"
#include "store/folder_repository.h"
#include "store/store_folder.h"

namespace mirelo::store {

std::vector<int64_t> StoreFolders::Ids() const {
  // With parent 0, Count is 1 and Item(1) is the root.
  if (parentId_ == 0) return {context_->rootFolderId};
  std::vector<int64_t> ids;
  for (const auto& folder : ChildFolders(*context_, parentId_)) ids.push_back(folder.id);
  return ids;
}

int32_t StoreFolders::Count() const { return static_cast<int32_t>(Ids().size()); }

std::shared_ptr<outlook::Folder> StoreFolders::Item(int32_t index) {
  const auto ids = Ids();
  // Indexes are 1-based. With two children, Item(2) opens ids[1].
  if (index < 1 || static_cast<size_t>(index) > ids.size())
    throw outlook::ComError(outlook::kDispBadIndex, u"Array index out of bounds.");
  return std::make_shared<StoreFolder>(context_, ids[static_cast<size_t>(index - 1)]);
}

std::shared_ptr<outlook::Folder> StoreFolders::Add(const std::u16string& name,
                                                   outlook::ItemType type) {
  // The roots list cannot take a new folder, so adding to it always throws kEFail.
  if (parentId_ == 0) throw outlook::ComError(outlook::kEFail, u"A store cannot be added here");
  return std::make_shared<StoreFolder>(context_, AddFolder(*context_, parentId_, name, type));
}

}  // namespace mirelo::store
