#pragma once

#include <memory>

#include "engine/core/outlook/safe_appointment_item.h"
#include "store/item_core.h"

namespace mirelo::store {

class StoreSafeAppointmentItem : public outlook::SafeAppointmentItem {
 public:
  void SetItem(const std::shared_ptr<outlook::AppointmentItem>& item) override;
  outlook::PropertyTag GetIDsFromNames(const outlook::Guid& propertySet, int32_t id) override;
  outlook::Variant Fields(outlook::PropertyTag tag) override;
  std::u16string Body() override;
  std::shared_ptr<outlook::Recipients> Recipients() override;

 private:
  ItemCore& Core() const;
  std::shared_ptr<ItemCore> core_;
  // Set for an occurrence, whose body may be its own rather than the series'.
  std::shared_ptr<outlook::AppointmentItem> occurrence_;
};

}  // namespace mirelo::store
