/*
 * Declares the factory through which the seam obtains the store's safe appointment item and MAPI
 * helpers.
 */
#pragma once

#include "engine/core/outlook/redemption_factory.h"

namespace mirelo::store {

class StoreRedemptionFactory : public outlook::RedemptionFactory {
 public:
  std::shared_ptr<outlook::SafeAppointmentItem> CreateSafeAppointmentItem() override;
  std::shared_ptr<outlook::MapiUtils> CreateMapiUtils() override;
};

}  // namespace mirelo::store
