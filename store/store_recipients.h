/*
 * Declares one item's recipient collection. It holds only the item's core, so every count and
 * lookup reads the current list.
 */
#pragma once

#include <memory>

#include "engine/core/outlook/recipients.h"
#include "store/item_core.h"

namespace mirelo::store {

class StoreRecipients : public outlook::Recipients {
 public:
  explicit StoreRecipients(std::shared_ptr<ItemCore> core) : core_(std::move(core)) {}
  int32_t Count() const override;
  std::shared_ptr<outlook::Recipient> Item(int32_t index) override;
  std::shared_ptr<outlook::Recipient> Add(const std::u16string& recipient) override;
  void Remove(int32_t index) override;

 private:
  std::shared_ptr<ItemCore> core_;
};

}  // namespace mirelo::store
