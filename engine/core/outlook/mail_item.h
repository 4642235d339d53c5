#pragma once

#include <memory>

#include "engine/core/outlook/item.h"

namespace mirelo::outlook {

class Attachments;

// Enough of a mail item to hand exported files to the user.
class MailItem : public Item {
 public:
  virtual std::shared_ptr<Attachments> GetAttachments() = 0;
  // Shows the item for editing; the user sends it.
  virtual void Display() = 0;
};

}  // namespace mirelo::outlook
