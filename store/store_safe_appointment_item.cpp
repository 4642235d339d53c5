/*
 * Answers the safe item's reads from the store item that SetItem was given. Properties and named
 * ids come from the core's record and context, recipients come from a list over the same core, and
 * the body comes from the occurrence when the item is one. Every member except SetItem throws
 * kEFail until an item is set.
 */
#include "store/store_safe_appointment_item.h"

#include "engine/core/outlook/appointment_item.h"
#include "engine/core/outlook/com_error.h"
#include "store/item_core_of.h"
#include "store/item_properties.h"
#include "store/store_occurrence.h"
#include "store/store_recipients.h"

namespace mirelo::store {

void StoreSafeAppointmentItem::SetItem(const std::shared_ptr<outlook::AppointmentItem>& item) {
  core_ = ItemCoreOf(std::static_pointer_cast<outlook::Item>(item));
  // The item is kept only when it is a StoreOccurrence, and any other item clears the field, so a
  // later SetItem with a master does not carry over an earlier occurrence's body.
  occurrence_ = std::dynamic_pointer_cast<StoreOccurrence>(item) ? item : nullptr;
}

ItemCore& StoreSafeAppointmentItem::Core() const {
  if (!core_) throw outlook::ComError(outlook::kEFail, u"Item property has not been set");
  return *core_;
}

outlook::PropertyTag StoreSafeAppointmentItem::GetIDsFromNames(const outlook::Guid& propertySet,
                                                               int32_t id) {
  return outlook::MakeTag(Core().Context().named.Find(propertySet, id), outlook::kPtUnspecified);
}

outlook::Variant StoreSafeAppointmentItem::Fields(outlook::PropertyTag tag) {
  return ReadProperty(Core().Context(), Core().Record(), tag);
}

std::u16string StoreSafeAppointmentItem::Body() {
  if (occurrence_) return occurrence_->Body();
  return Core().Record().body;
}

std::shared_ptr<outlook::Recipients> StoreSafeAppointmentItem::Recipients() {
  Core().Record();
  return std::make_shared<StoreRecipients>(core_);
}

}  // namespace mirelo::store
