/*
 * Converts property values between outlook::Variant and the COM VARIANT. ComValueOf builds a
 * VARIANT for each kind of value. SeamValueOf reads byte arrays, follows references and narrows
 * every integer type to 32 bits, and throws ComError for any other type.
 */
#include "com_seam/seam_variant.h"

#include "com_seam/throw_if_failed.h"
#include "engine/core/outlook/com_error.h"
#include "platform/win32/bstr.h"
#include "platform/win32/byte_array.h"

namespace mirelo::com_seam {

platform::ComVariant ComValueOf(const outlook::Variant& value) {
  // Empty, Bool and Date are filled in here and attached at the end; Empty leaves the type
  // VT_EMPTY that VariantInit set.
  VARIANT raw;
  VariantInit(&raw);
  switch (value.GetKind()) {
    case outlook::Variant::Kind::Empty: break;
    case outlook::Variant::Kind::Long: return platform::ComVariant(value.AsLong());
    case outlook::Variant::Kind::Bool:
      raw.vt = VT_BOOL;
      raw.boolVal = value.AsBool() ? VARIANT_TRUE : VARIANT_FALSE;
      break;
    case outlook::Variant::Kind::Date:
      raw.vt = VT_DATE;
      raw.date = value.AsDate();
      break;
    case outlook::Variant::Kind::Text: return platform::ComVariant(value.AsText());
    case outlook::Variant::Kind::Bytes: return platform::ByteArrayVariant(value.AsBytes());
  }
  return platform::ComVariant::Attach(raw);
}

outlook::Variant SeamValueOf(const VARIANT& value) {
  // Byte arrays are taken before the copy, so the rest only handles plain values.
  if (const auto bytes = platform::BytesOfVariant(value)) return outlook::Variant::Bytes(*bytes);
  // Another reference is followed to its value; the copy owns what it holds.
  platform::ComVariant direct;
  ThrowIfFailed(VariantCopyInd(direct.Put(), const_cast<VARIANT*>(&value)),
                u"The value cannot be read");
  const VARIANT& held = direct.Get();
  switch (held.vt) {
    case VT_EMPTY:
    case VT_NULL: return outlook::Variant();
    case VT_BOOL: return outlook::Variant::Bool(held.boolVal != VARIANT_FALSE);
    case VT_DATE: return outlook::Variant::Date(held.date);
    case VT_BSTR: return outlook::Variant::Text(platform::Bstr::TextOf(held.bstrVal));
    case VT_I1:
    case VT_UI1:
    case VT_I2:
    case VT_UI2:
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT: {
      platform::ComVariant number;
      // A value that does not fit makes the conversion fail and throws; for example, a VT_UI4
      // above 2147483647 is refused rather than turned negative.
      ThrowIfFailed(VariantChangeType(number.Put(), const_cast<VARIANT*>(&held), 0, VT_I4),
                    u"The number does not fit 32 bits");
      return outlook::Variant::Long(number.Get().lVal);
    }
    // Floating-point and currency values are rejected here even when they hold a whole number.
    default:
      throw outlook::ComError(outlook::kDispTypeMismatch,
                              u"The value is not empty, a number, a boolean, a date, text or a "
                              u"byte array");
  }
}

}  // namespace mirelo::com_seam
