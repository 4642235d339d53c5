#pragma once

#include <windows.h>
#include <oaidl.h>

#include "engine/core/outlook/variant.h"
#include "platform/win32/com_variant.h"

// The seam's property values as COM passes them in a VARIANT, and back: what the
// add-in hands to Redemption and reads from it, and what our stand-ins serve.
namespace mirelo::com_seam {

// VT_EMPTY, VT_I4, VT_BOOL, VT_DATE, VT_BSTR or a byte array.
platform::ComVariant ComValueOf(const outlook::Variant& value);
// Empty or null, any integer type that fits 32 bits, a boolean, a date, text or a byte
// array, also by reference. Any other value throws ComError DISP_E_TYPEMISMATCH.
outlook::Variant SeamValueOf(const VARIANT& value);

}  // namespace mirelo::com_seam
