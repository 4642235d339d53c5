#pragma once

#include <memory>

#include "engine/core/outlook/mail_item.h"
#include "store/item_core.h"
#include "store/store_item_base.h"

namespace mirelo::store {

// Enough of a mail item to receive exported files: subject, body, attachments.
class StoreMailItem : public StoreItemBase<outlook::MailItem> {
 public:
  explicit StoreMailItem(std::shared_ptr<ItemCore> core) : StoreItemBase(std::move(core)) {}
  static ItemRecord NewRecord(int64_t folderId);

  int32_t Class() const override;

  std::shared_ptr<outlook::Attachments> GetAttachments() override;
  // Without a screen to show it on, the store keeps the message in its folder,
  // where the user finds it with its attachments.
  void Display() override { core_->Save(); }
};

}  // namespace mirelo::store
