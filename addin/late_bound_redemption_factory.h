#pragma once

#include <memory>

#include "engine/core/outlook/redemption_factory.h"

namespace mirelo::addin {

// Redemption's objects as the add-in reaches them: created in-process by ProgID
// ("Redemption.SafeAppointmentItem", "Redemption.MapiUtils") with the interface ids
// Redemption has always had, and called through IDispatch by member name. Each
// creation that fails (no such ProgID, no such class, no such interface) gives null,
// which the engine keeps. The calling thread must have entered COM.
std::shared_ptr<outlook::RedemptionFactory> MakeLateBoundRedemptionFactory();

}  // namespace mirelo::addin
