#pragma once

#include <memory>

#include "engine/core/outlook/item.h"
#include "store/item_core.h"

namespace mirelo::store {

// The store's own state behind a seam item; an item of another implementation
// fails with E_INVALIDARG, a null one with E_POINTER.
std::shared_ptr<ItemCore> ItemCoreOf(const std::shared_ptr<outlook::Item>& item);

}  // namespace mirelo::store
