#pragma once

#include <memory>

#include "engine/core/outlook/recipient.h"
#include "store/item_core.h"

namespace mirelo::store {

// One recipient of an item, by position; fails once that position is gone.
class StoreRecipient : public outlook::Recipient {
 public:
  StoreRecipient(std::shared_ptr<ItemCore> core, size_t index)
      : core_(std::move(core)), index_(index) {}
  int32_t Type() const override;
  void SetType(int32_t type) override;
  std::u16string Address() const override;
  std::u16string Name() const override;

 private:
  const RecipientRecord& Get() const;
  std::shared_ptr<ItemCore> core_;
  size_t index_;
};

}  // namespace mirelo::store
