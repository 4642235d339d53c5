/*
 * Makes the record of a new mail item and answers its class and attachments. The attachment
 * collection shares this item's core.
 */
#include "store/store_mail_item.h"

#include "engine/core/outlook/com_error.h"
#include "store/store_attachments.h"

namespace mirelo::store {

ItemRecord StoreMailItem::NewRecord(int64_t folderId) {
  ItemRecord record;
  record.folderId = folderId;
  record.type = outlook::ItemType::Mail;
  return record;
}

int32_t StoreMailItem::Class() const { return outlook::kClassMail; }

std::shared_ptr<outlook::Attachments> StoreMailItem::GetAttachments() {
  // Record is read before the collection is made, and its value is unused.
  core_->Record();
  return std::make_shared<StoreAttachments>(core_);
}

}  // namespace mirelo::store
