/*
 * Hands out a new store-backed safe appointment item or MAPI helper on each call; the safe item
 * still needs SetItem before it can be used.
 */
#include "store/store_redemption_factory.h"

#include "store/store_mapi_utils.h"
#include "store/store_safe_appointment_item.h"

namespace mirelo::store {

std::shared_ptr<outlook::SafeAppointmentItem> StoreRedemptionFactory::CreateSafeAppointmentItem() {
  return std::make_shared<StoreSafeAppointmentItem>();
}

std::shared_ptr<outlook::MapiUtils> StoreRedemptionFactory::CreateMapiUtils() {
  return std::make_shared<StoreMapiUtils>();
}

}  // namespace mirelo::store
