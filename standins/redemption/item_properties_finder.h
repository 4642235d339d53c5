#pragma once

#include <windows.h>

#include "platform/win32/com_ptr.h"
#include "standins/outlook/item_properties.h"

namespace mirelo::redemption_standin {

// Finds the stored properties of what a caller passes: the object itself when it is
// an item's MAPIOBJECT, else the MAPIOBJECT of the Outlook item it is. The dispatch
// id of MAPIOBJECT is looked up once and tried first on later items, since
// Outlook's items all number it alike and across processes every look-up by name
// is a round trip; an item that numbers it otherwise is looked up again.
class ItemPropertiesFinder {
 public:
  // Throws ComError E_POINTER for null and E_INVALIDARG for an object that is
  // neither, as the store does for an item that is not its own.
  platform::ComPtr<IItemProperties> Find(IUnknown* object);

 private:
  DISPID mapiObject_ = DISPID_UNKNOWN;
};

}  // namespace mirelo::redemption_standin
