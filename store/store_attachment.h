#pragma once

#include "engine/core/outlook/attachment.h"
#include "store/item_record.h"

namespace mirelo::store {

// A copy of one attachment as it was when asked for.
class StoreAttachment : public outlook::Attachment {
 public:
  explicit StoreAttachment(AttachmentRecord record) : record_(std::move(record)) {}
  std::u16string FileName() const override { return record_.fileName; }
  std::string Content() const override { return record_.content; }

 private:
  AttachmentRecord record_;
};

}  // namespace mirelo::store
