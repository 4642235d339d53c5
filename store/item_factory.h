#pragma once

#include <memory>

#include "engine/core/outlook/item.h"
#include "engine/core/outlook/item_types.h"
#include "store/store_context.h"

namespace mirelo::store {

// The seam object for a stored item, by its kind.
std::shared_ptr<outlook::Item> OpenItem(const std::shared_ptr<StoreContext>& context, int64_t row);
// A new unsaved item of `type` in the folder; appointments and mail only.
std::shared_ptr<outlook::Item> NewItem(const std::shared_ptr<StoreContext>& context,
                                       int64_t folderId, outlook::ItemType type);

}  // namespace mirelo::store
