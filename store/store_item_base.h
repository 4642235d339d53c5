#pragma once

#include <memory>

#include "store/item_core.h"

namespace mirelo::store {

// What every item kept in its own row answers alike, whatever its Outlook interface:
// the common item members go straight to the stored record.
template <typename Interface>
class StoreItemBase : public Interface, public ItemCoreAccess {
 public:
  explicit StoreItemBase(std::shared_ptr<ItemCore> core) : core_(std::move(core)) {}

  const std::shared_ptr<ItemCore>& Core() const override { return core_; }

  std::u16string EntryID() const override { return core_->EntryID(); }
  std::u16string Subject() const override { return core_->Record().subject; }
  void SetSubject(const std::u16string& value) override { core_->Edit().subject = value; }
  std::u16string Body() const override { return core_->Record().body; }
  void SetBody(const std::u16string& value) override { core_->Edit().body = value; }
  std::shared_ptr<outlook::Folder> Parent() const override { return core_->Parent(); }
  void Save() override { core_->Save(); }
  bool Saved() const override { return core_->Saved(); }
  void Delete() override { core_->Delete(); }

 protected:
  std::shared_ptr<ItemCore> core_;
};

}  // namespace mirelo::store
