/*
 * Answers the Outlook folder members for one folder row by calling LoadFolder on each request, so
 * nothing is cached between calls. The collections it hands out get the same shared context and
 * this id.
 */
#include "store/store_folder.h"

#include "engine/core/outlook/com_error.h"
#include "store/entry_ids.h"
#include "store/folder_repository.h"
#include "store/store_folders.h"
#include "store/store_items.h"

namespace mirelo::store {

std::u16string StoreFolder::Name() const { return LoadFolder(*context_, id_).name; }

std::u16string StoreFolder::FolderPath() const {
  // The path starts with one backslash, and each name adds another before it. For the names A and
  // B, the result is \\A\B.
  std::u16string path = u"\\";
  for (const auto& name : FolderPathNames(*context_, id_)) path += u"\\" + name;
  return path;
}

std::u16string StoreFolder::EntryID() const {
  // The loaded folder is discarded here. The lookup still runs before the entry ID is built from
  // the store uid and id.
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
  // A parent id of 0 marks the root folder, which has no parent.
  if (folder.parentId == 0) return nullptr;
  return std::make_shared<StoreFolder>(context_, folder.parentId);
}

}  // namespace mirelo::store
