#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/outlook/guid.h"
#include "engine/core/outlook/property_tags.h"
#include "engine/core/outlook/variant.h"

namespace mirelo::outlook {

class AppointmentItem;
class Recipients;

// Redemption's "Redemption.SafeAppointmentItem": an appointment's MAPI side without
// Outlook's security prompts. Every call but SetItem needs an item set first.
class SafeAppointmentItem {
 public:
  virtual ~SafeAppointmentItem() = default;
  virtual void SetItem(const std::shared_ptr<AppointmentItem>& item) = 0;
  // The tag (type PT_UNSPECIFIED) of a named property; 0 when the store does not
  // know that name. Never creates one.
  virtual PropertyTag GetIDsFromNames(const Guid& propertySet, int32_t id) = 0;
  // Empty when the item lacks the property.
  virtual Variant Fields(PropertyTag tag) = 0;
  virtual std::u16string Body() = 0;
  virtual std::shared_ptr<outlook::Recipients> Recipients() = 0;
};

}  // namespace mirelo::outlook
