/*
 * An application over one StoreContext: each namespace and each new item shares that context, and
 * CreateItem chooses the default folder by item type.
 */
#include "store/store_application.h"

#include "engine/core/outlook/com_error.h"
#include "store/folder_repository.h"
#include "store/item_factory.h"
#include "store/store_name_space.h"

namespace mirelo::store {

std::shared_ptr<outlook::NameSpace> StoreApplication::GetNamespace() {
  return std::make_shared<StoreNameSpace>(context_);
}

std::shared_ptr<outlook::Item> StoreApplication::CreateItem(outlook::ItemType type) {
  // Every type other than Appointment goes to the default inbox folder.
  const int32_t which =
      type == outlook::ItemType::Appointment ? outlook::kFolderCalendar : outlook::kFolderInbox;
  const auto folder = DefaultFolderId(*context_, which);
  // A store lacking that default folder throws, and no item is made.
  if (!folder)
    throw outlook::ComError(outlook::kMapiNotFound, u"The store has no such default folder");
  return NewItem(context_, *folder, type);
}

}  // namespace mirelo::store
