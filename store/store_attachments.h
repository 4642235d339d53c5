/*
 * Declares the attachment collection of one item. It keeps no list of its own, only the item's
 * shared ItemCore, so each call sees the current record.
 */
#pragma once

#include <memory>

#include "engine/core/outlook/attachments.h"
#include "store/item_core.h"

namespace mirelo::store {

class StoreAttachments : public outlook::Attachments {
 public:
  explicit StoreAttachments(std::shared_ptr<ItemCore> core) : core_(std::move(core)) {}
  int32_t Count() const override;
  std::shared_ptr<outlook::Attachment> Item(int32_t index) override;
  std::shared_ptr<outlook::Attachment> Add(const std::u16string& path) override;

 private:
  std::shared_ptr<ItemCore> core_;
};

}  // namespace mirelo::store
