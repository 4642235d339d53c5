/*
 * Turns an engine item back into COM values for calls that need the Outlook object itself.
 * OutlookObjectOf accepts only items made by the late-bound wrappers, which it finds through
 * LateBoundObject, and throws ComError for a null item or an item from another implementation.
 */
#include "addin/late_bound_redemption_objects.h"
#include "engine/core/outlook/com_error.h"

namespace mirelo::addin {
namespace {

const LateBound& OutlookObjectOf(const std::shared_ptr<outlook::Item>& item) {
  if (!item) throw outlook::ComError(E_POINTER, u"Invalid pointer");
  const auto* object = dynamic_cast<const LateBoundObject*>(item.get());
  // An item from another implementation of the seam has no Outlook object, so it is refused as an
  // invalid argument.
  if (!object) throw outlook::ComError(E_INVALIDARG, u"The item is not of this store");
  return object->Outlook();
}

}  // namespace

platform::ComVariant OutlookItemValue(const std::shared_ptr<outlook::Item>& item) {
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_DISPATCH;
  // The pointer is passed through Share and Detach into the VARIANT, and Attach makes the returned
  // ComVariant its owner.
  value.pdispVal = platform::ComPtr<IDispatch>::Share(&OutlookObjectOf(item).Object()).Detach();
  return platform::ComVariant::Attach(value);
}

platform::ComVariant MapiObjectValue(const std::shared_ptr<outlook::Item>& item) {
  // MAPIOBJECT is read as a property of the item's own Outlook object.
  return OutlookObjectOf(item).Get(u"MAPIOBJECT");
}

}  // namespace mirelo::addin
