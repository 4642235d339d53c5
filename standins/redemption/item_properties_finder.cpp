/*
 * Reaches the IItemProperties behind whatever a caller passes: a direct QueryInterface first, else
 * the item's MAPIOBJECT property read through IDispatch. Find keeps the last DISPID found in
 * mapiObject_ and tries it before asking the item by name again. Failures become ComError, with
 * the item's own exception text where it gave one.
 */
#include "standins/redemption/item_properties_finder.h"

#include <oaidl.h>

#include "engine/core/outlook/com_error.h"
#include "platform/win32/bstr.h"
#include "platform/win32/com_variant.h"
#include "platform/win32/exception_info.h"

namespace mirelo::redemption_standin {
namespace {

const char16_t kNotOfThisStore[] = u"The item is not of this store";

outlook::ComError ErrorOf(platform::ExceptionInfo& exception, HRESULT status) {
  const HRESULT reported = exception.Status(status);
  std::u16string description = exception.Description();
  if (description.empty()) description = u"The item's MAPIOBJECT cannot be read";
  return outlook::ComError(reported, std::move(description));
}

DISPID MapiObjectId(IDispatch& item) {
  OLECHAR name[] = L"MAPIOBJECT";
  LPOLESTR names[] = {name};
  DISPID id = DISPID_UNKNOWN;
  if (FAILED(item.GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id))) {
    // An item without MAPIOBJECT is not the store's own, so it gets the store's E_INVALIDARG
    // rather than the look-up's status.
    throw outlook::ComError(E_INVALIDARG, kNotOfThisStore);
  }
  return id;
}

platform::ComPtr<IItemProperties> PropertiesBehind(IDispatch& item, DISPID mapiObject) {
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  platform::ComVariant result;
  platform::ExceptionInfo exception;
  const HRESULT status =
      item.Invoke(mapiObject, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none,
                  result.Put(), exception.Put(), nullptr);
  if (status == DISP_E_EXCEPTION) throw ErrorOf(exception, status);
  if (FAILED(status)) throw outlook::ComError(status, u"The item's MAPIOBJECT cannot be read");
  const VARIANT& value = result.Get();
  // The property may come back as either interface variant; any other type, or a null pointer, is
  // refused below as not of this store.
  IUnknown* object = value.vt == VT_UNKNOWN    ? value.punkVal
                     : value.vt == VT_DISPATCH ? value.pdispVal
                                               : nullptr;
  platform::ComPtr<IItemProperties> properties;
  if (!object || FAILED(object->QueryInterface(__uuidof(IItemProperties), properties.PutVoid()))) {
    throw outlook::ComError(E_INVALIDARG, kNotOfThisStore);
  }
  return properties;
}

}  // namespace

platform::ComPtr<IItemProperties> ItemPropertiesFinder::Find(IUnknown* object) {
  if (!object) throw outlook::ComError(E_POINTER, u"Invalid pointer");
  platform::ComPtr<IItemProperties> properties;
  if (SUCCEEDED(object->QueryInterface(__uuidof(IItemProperties), properties.PutVoid()))) {
    return properties;
  }
  platform::ComPtr<IDispatch> item;
  if (FAILED(object->QueryInterface(IID_IDispatch, item.PutVoid()))) {
    throw outlook::ComError(E_INVALIDARG, kNotOfThisStore);
  }
  // The cached id is only a guess. If it fails, the name is looked up afresh and replaces the
  // cache, even when the new id equals the old one.
  if (mapiObject_ != DISPID_UNKNOWN) {
    try {
      return PropertiesBehind(*item.Get(), mapiObject_);
    } catch (const outlook::ComError&) {
      // Another kind of item, or a real failure, which the look-up below meets again.
    }
  }
  mapiObject_ = MapiObjectId(*item.Get());
  return PropertiesBehind(*item.Get(), mapiObject_);
}

}  // namespace mirelo::redemption_standin
