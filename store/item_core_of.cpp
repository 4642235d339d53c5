/*
 * Finds the ItemCore behind a seam item through ItemCoreAccess.
 */
#include "store/item_core_of.h"

#include "engine/core/outlook/com_error.h"

namespace mirelo::store {

std::shared_ptr<ItemCore> ItemCoreOf(const std::shared_ptr<outlook::Item>& item) {
  if (!item) throw outlook::ComError(outlook::kEPointer, u"Invalid pointer");
  // A cross-cast finds the interface whatever the item's concrete class.
  const auto* access = dynamic_cast<const ItemCoreAccess*>(item.get());
  if (!access) throw outlook::ComError(outlook::kEInvalidArg, u"The item is not of this store");
  return access->Core();
}

}  // namespace mirelo::store
