#include "addin/late_bound_redemption_objects.h"
#include "engine/core/outlook/com_error.h"

namespace mirelo::addin {

platform::ComVariant OutlookItemValue(const std::shared_ptr<outlook::Item>& item) {
  if (!item) throw outlook::ComError(E_POINTER, u"Invalid pointer");
  const auto* object = dynamic_cast<const LateBoundObject*>(item.get());
  if (!object) throw outlook::ComError(E_INVALIDARG, u"The item is not of this store");
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_DISPATCH;
  value.pdispVal = platform::ComPtr<IDispatch>::Share(&object->Dispatch()).Detach();
  return platform::ComVariant::Attach(value);
}

}  // namespace mirelo::addin
