/*
 * Gives access to one recipient by its position in the item's list. Each call reads the list
 * again, so a position that is gone shows up as kMapiObjectDeleted.
 */
#include "store/store_recipient.h"

#include "engine/core/outlook/com_error.h"

namespace mirelo::store {

const RecipientRecord& StoreRecipient::Get() const {
  const auto& list = core_->Record().recipients;
  if (index_ >= list.size())
    throw outlook::ComError(outlook::kMapiObjectDeleted, u"The recipient has been removed.");
  return list[index_];
}

int32_t StoreRecipient::Type() const { return Get().type; }

void StoreRecipient::SetType(int32_t type) {
  // Get runs first, so a removed position fails before the type is checked. The type must be 0 to
  // 3.
  Get();
  if (type < 0 || type > 3)
    throw outlook::ComError(outlook::kEInvalidArg, u"The value is out of range");
  core_->Edit().recipients[index_].type = type;
}

std::u16string StoreRecipient::Address() const { return Get().address; }

std::u16string StoreRecipient::Name() const { return Get().name; }

}  // namespace mirelo::store
