#pragma once

#include <memory>

#include "engine/core/outlook/appointment_item.h"
#include "platform/win32/com_ptr.h"
#include "standins/outlook/item_properties.h"

namespace mirelo::outlook_standin {

// An appointment's MAPIOBJECT: its stored properties through the process's
// ItemPropertySource. Null for a null item.
platform::ComPtr<IItemProperties> MakeItemProperties(
    std::shared_ptr<outlook::AppointmentItem> item);

}  // namespace mirelo::outlook_standin
