#pragma once

#include "platform/win32/com_ptr.h"
#include "standins/redemption/redemption_h.h"

// Redemption's two objects, each new with one reference for the caller.
namespace mirelo::redemption_standin {

platform::ComPtr<ISafeAppointmentItem> MakeSafeAppointmentItem();
platform::ComPtr<IMapiUtils> MakeMapiUtils();

}  // namespace mirelo::redemption_standin
