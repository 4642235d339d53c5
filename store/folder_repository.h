#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/outlook/item_types.h"
#include "store/store_context.h"

namespace mirelo::store {

struct FolderRecord {
  int64_t id = 0;
  int64_t parentId = 0;  // 0 for the root
  std::u16string name;
  outlook::ItemType type = outlook::ItemType::Mail;
};

// Folders as rows. Failures other than a missing folder are ComErrors.
FolderRecord LoadFolder(StoreContext& context, int64_t id);
std::vector<FolderRecord> ChildFolders(StoreContext& context, int64_t parentId);
std::optional<int64_t> DefaultFolderId(StoreContext& context, int32_t which);
// The names from the root down to the folder, read in one query: a path costs one
// pass however deep the folder lies.
std::vector<std::u16string> FolderPathNames(StoreContext& context, int64_t id);
int64_t AddFolder(StoreContext& context, int64_t parentId, const std::u16string& name,
                  outlook::ItemType type);

}  // namespace mirelo::store
