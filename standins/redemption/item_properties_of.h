#pragma once

#include <windows.h>

#include "platform/win32/com_ptr.h"
#include "standins/outlook/item_properties.h"

namespace mirelo::redemption_standin {

// The stored properties of `object`: the object itself when it is an item's
// MAPIOBJECT, else the MAPIOBJECT of the Outlook item it is. Throws ComError
// E_POINTER for null and E_INVALIDARG for an object that is neither, as the store
// does for an item that is not its own.
platform::ComPtr<IItemProperties> ItemPropertiesOf(IUnknown* object);

}  // namespace mirelo::redemption_standin
