/*
 * Hands out the store's folders: the top list, a default folder by kind, or a folder by entry id.
 * Each handle shares the one store context.
 */
#include "store/store_name_space.h"

#include "engine/core/outlook/com_error.h"
#include "store/entry_ids.h"
#include "store/folder_repository.h"
#include "store/store_folder.h"
#include "store/store_folders.h"

namespace mirelo::store {

std::shared_ptr<outlook::Folders> StoreNameSpace::GetFolders() {
  return std::make_shared<StoreFolders>(context_, 0);
}

std::shared_ptr<outlook::Folder> StoreNameSpace::GetDefaultFolder(int32_t which) {
  const auto id = DefaultFolderId(*context_, which);
  // A kind with no default folder raises kMapiNotFound rather than giving null.
  if (!id) throw outlook::ComError(outlook::kMapiNotFound, u"The store has no such default folder");
  return std::make_shared<StoreFolder>(context_, *id);
}

std::shared_ptr<outlook::Folder> StoreNameSpace::GetFolderFromID(const std::u16string& entryId) {
  const auto id = FolderRowFromEntryId(context_->uid, entryId);
  if (!id) throw outlook::ComError(outlook::kMapiNotFound, u"No folder has this entry id");
  // LoadFolder runs on the context before the handle is built over that row.
  LoadFolder(*context_, *id);
  return std::make_shared<StoreFolder>(context_, *id);
}

}  // namespace mirelo::store
