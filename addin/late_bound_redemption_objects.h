#pragma once

#include <memory>

#include "addin/late_bound_objects.h"
#include "engine/core/outlook/mapi_utils.h"
#include "engine/core/outlook/safe_appointment_item.h"
#include "platform/win32/com_variant.h"

// The seam's Redemption objects over the IDispatch of Redemption's own.
namespace mirelo::addin {

std::shared_ptr<outlook::SafeAppointmentItem> LateBoundSafeAppointmentItem(Object object, Ids ids);
std::shared_ptr<outlook::MapiUtils> LateBoundMapiUtils(Object object, Ids ids);

// An item of this seam as Redemption takes it: the Outlook object itself
// (VT_DISPATCH), or its MAPIOBJECT (VT_UNKNOWN), which spares Redemption a look-up
// of that member by name for every call. Throws ComError E_POINTER for null and
// E_INVALIDARG for an item of another seam, which has no Outlook object behind it.
platform::ComVariant OutlookItemValue(const std::shared_ptr<outlook::Item>& item);
platform::ComVariant MapiObjectValue(const std::shared_ptr<outlook::Item>& item);

}  // namespace mirelo::addin
