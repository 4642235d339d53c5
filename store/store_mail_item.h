#pragma once

#include <memory>

#include "engine/core/outlook/mail_item.h"
#include "store/item_core.h"

namespace mirelo::store {

// Enough of a mail item to receive exported files: subject, body, attachments.
class StoreMailItem : public outlook::MailItem, public ItemCoreAccess {
 public:
  explicit StoreMailItem(std::shared_ptr<ItemCore> core) : core_(std::move(core)) {}
  static ItemRecord NewRecord(int64_t folderId);

  const std::shared_ptr<ItemCore>& Core() const override { return core_; }

  int32_t Class() const override;
  std::u16string EntryID() const override { return core_->EntryID(); }
  std::u16string Subject() const override { return core_->Record().subject; }
  void SetSubject(const std::u16string& value) override { core_->Edit().subject = value; }
  std::u16string Body() const override { return core_->Record().body; }
  void SetBody(const std::u16string& value) override { core_->Edit().body = value; }
  std::shared_ptr<outlook::Folder> Parent() const override { return core_->Parent(); }
  void Save() override { core_->Save(); }
  bool Saved() const override { return core_->Saved(); }
  void Delete() override { core_->Delete(); }

  std::shared_ptr<outlook::Attachments> GetAttachments() override;
  // Without a screen to show it on, the store keeps the message in its folder,
  // where the user finds it with its attachments.
  void Display() override { core_->Save(); }

 private:
  std::shared_ptr<ItemCore> core_;
};

}  // namespace mirelo::store
