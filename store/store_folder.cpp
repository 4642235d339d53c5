#include "store/store_folder.h"

#include "engine/core/outlook/com_error.h"
#include "store/entry_ids.h"
#include "store/folder_repository.h"
#include "store/store_folders.h"
#include "store/store_items.h"

namespace mirelo::store {

std::u16string StoreFolder::Name() const { return LoadFolder(*context_, id_).name; }

std::u16string StoreFolder::FolderPath() const {
  std::u16string path;
  for (int64_t id = id_; id != 0;) {
    const FolderRecord folder = LoadFolder(*context_, id);
    path = u"\\" + folder.name + path;
    id = folder.parentId;
  }
  return u"\\" + path;
}

std::u16string StoreFolder::EntryID() const {
  LoadFolder(*context_, id_);
  return FolderEntryId(context_->uid, id_);
}

outlook::ItemType StoreFolder::DefaultItemType() const { return LoadFolder(*context_, id_).type; }

std::shared_ptr<outlook::Items> StoreFolder::GetItems() {
  LoadFolder(*context_, id_);
  return std::make_shared<StoreItems>(context_, id_);
}

std::shared_ptr<outlook::Folders> StoreFolder::GetFolders() {
  LoadFolder(*context_, id_);
  return std::make_shared<StoreFolders>(context_, id_);
}

std::shared_ptr<outlook::Folder> StoreFolder::Parent() const {
  const FolderRecord folder = LoadFolder(*context_, id_);
  if (folder.parentId == 0) return nullptr;
  return std::make_shared<StoreFolder>(context_, folder.parentId);
}

std::vector<int64_t> StoreFolders::Ids() const {
  if (parentId_ == 0) return {context_->rootFolderId};
  std::vector<int64_t> ids;
  for (const auto& folder : ChildFolders(*context_, parentId_)) ids.push_back(folder.id);
  return ids;
}

int32_t StoreFolders::Count() const { return static_cast<int32_t>(Ids().size()); }

std::shared_ptr<outlook::Folder> StoreFolders::Item(int32_t index) {
  const auto ids = Ids();
  if (index < 1 || static_cast<size_t>(index) > ids.size())
    throw outlook::ComError(outlook::kDispBadIndex, u"Array index out of bounds.");
  return std::make_shared<StoreFolder>(context_, ids[index - 1]);
}

std::shared_ptr<outlook::Folder> StoreFolders::Add(const std::u16string& name,
                                                   outlook::ItemType type) {
  if (parentId_ == 0)
    throw outlook::ComError(outlook::kEFail, u"A store cannot be added here");
  return std::make_shared<StoreFolder>(context_, AddFolder(*context_, parentId_, name, type));
}

}  // namespace mirelo::store
