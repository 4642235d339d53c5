#pragma once

#include "engine/core/outlook/variant.h"
#include "platform/win32/com_variant.h"

// The seam's property values as Redemption passes them in a VARIANT, and back.
namespace mirelo::addin {

// VT_EMPTY, VT_I4, VT_BOOL, VT_DATE, VT_BSTR or a byte array.
platform::ComVariant ComValueOf(const outlook::Variant& value);
// An answer of Redemption: empty or null, any integer type that fits 32 bits, a
// boolean, a date, text or a byte array. Any other value throws ComError
// DISP_E_TYPEMISMATCH.
outlook::Variant SeamValueOf(const platform::ComVariant& value);

}  // namespace mirelo::addin
