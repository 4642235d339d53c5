#pragma once

#include <windows.h>
#include <oaidl.h>

#include "engine/core/outlook/variant.h"
#include "platform/win32/com_variant.h"

namespace mirelo::outlook_standin {

// A property value as a caller passes it, for the seam: empty or null, any integer
// type that fits 32 bits, a boolean, a date, text or a byte array (also by
// reference). Any other value throws ComError DISP_E_TYPEMISMATCH.
outlook::Variant SeamValueOf(const VARIANT& value);
// The seam's value as COM passes it: VT_EMPTY, VT_I4, VT_BOOL, VT_DATE, VT_BSTR or a
// byte array.
platform::ComVariant ComValueOf(const outlook::Variant& value);

}  // namespace mirelo::outlook_standin
