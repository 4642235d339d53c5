/*
 * Reads IDispatch answers as text, 32-bit integers, booleans, dates or objects, and builds the
 * boolean, date and missing-argument VARIANTs passed back. The scalar readers all go through
 * Converted, which asks VariantChangeTypeEx for the wanted type and throws ComError with the
 * conversion's status when that fails. ToObject instead checks the variant's type itself and
 * converts nothing.
 */
#include "addin/variant_values.h"

#include "engine/core/outlook/com_error.h"
#include "platform/win32/bstr.h"

namespace mirelo::addin {
namespace {

// The result is a fresh ComVariant that holds the converted value. The caller's value stays as it
// was, so a failed conversion leaves nothing half changed.
platform::ComVariant Converted(const platform::ComVariant& value, VARTYPE type) {
  platform::ComVariant converted;
  // VariantChangeType leaves its source alone: the const is missing only from the
  // declaration.
  const HRESULT result = VariantChangeTypeEx(converted.Put(), const_cast<VARIANT*>(&value.Get()),
                                             LOCALE_USER_DEFAULT, 0, type);
  if (FAILED(result)) throw outlook::ComError(result, u"Outlook answered a value of another type");
  return converted;
}

}  // namespace

std::u16string ToText(const platform::ComVariant& value) {
  return platform::Bstr::TextOf(Converted(value, VT_BSTR).Get().bstrVal);
}

int32_t ToLong(const platform::ComVariant& value) { return Converted(value, VT_I4).Get().lVal; }

// Any VARIANT_BOOL other than VARIANT_FALSE counts as true, not only VARIANT_TRUE.
bool ToBool(const platform::ComVariant& value) {
  return Converted(value, VT_BOOL).Get().boolVal != VARIANT_FALSE;
}

double ToDate(const platform::ComVariant& value) { return Converted(value, VT_DATE).Get().date; }

platform::ComPtr<IDispatch> ToObject(const platform::ComVariant& value) {
  const VARIANT& raw = value.Get();
  // Empty, null, or an IUnknown holding a null pointer (below) all read as Nothing and give a null
  // pointer rather than throwing.
  if (raw.vt == VT_EMPTY || raw.vt == VT_NULL) return nullptr;
  if (raw.vt == VT_DISPATCH) return platform::ComPtr<IDispatch>::Share(raw.pdispVal);
  // A non-null IUnknown is asked for IDispatch. An object without it throws, unlike a null
  // IUnknown.
  if (raw.vt == VT_UNKNOWN && raw.punkVal) {
    platform::ComPtr<IDispatch> object;
    const HRESULT result = raw.punkVal->QueryInterface(IID_IDispatch, object.PutVoid());
    if (FAILED(result))
      throw outlook::ComError(result, u"Outlook answered an object without IDispatch");
    return object;
  }
  if (raw.vt == VT_UNKNOWN) return nullptr;
  throw outlook::ComError(DISP_E_TYPEMISMATCH, u"Outlook answered a value where an object was due");
}

platform::ComVariant BoolValue(bool value) {
  VARIANT raw;
  VariantInit(&raw);
  raw.vt = VT_BOOL;
  raw.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
  return platform::ComVariant::Attach(raw);
}

platform::ComVariant DateValue(double value) {
  VARIANT raw;
  VariantInit(&raw);
  raw.vt = VT_DATE;
  raw.date = value;
  return platform::ComVariant::Attach(raw);
}

// IDispatch marks an omitted optional argument as VT_ERROR carrying DISP_E_PARAMNOTFOUND, not as
// VT_EMPTY.
platform::ComVariant MissingValue() {
  VARIANT raw;
  VariantInit(&raw);
  raw.vt = VT_ERROR;
  raw.scode = DISP_E_PARAMNOTFOUND;
  return platform::ComVariant::Attach(raw);
}

}  // namespace mirelo::addin
