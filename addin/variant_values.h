#pragma once

#include <windows.h>
#include <oaidl.h>

#include <cstdint>
#include <string>

#include "platform/win32/com_ptr.h"
#include "platform/win32/com_variant.h"

// Values to and from the VARIANTs of IDispatch. Outlook answers in the types its
// interfaces declare, but a value is converted the way Visual Basic would convert it,
// so an answer of another type still reads; one that cannot be converted throws
// ComError with the conversion's status.
namespace mirelo::addin {

std::u16string ToText(const platform::ComVariant& value);
int32_t ToLong(const platform::ComVariant& value);
bool ToBool(const platform::ComVariant& value);
double ToDate(const platform::ComVariant& value);
// Null for Nothing (a null object or an empty value).
platform::ComPtr<IDispatch> ToObject(const platform::ComVariant& value);

platform::ComVariant BoolValue(bool value);
platform::ComVariant DateValue(double value);
// An optional argument left out.
platform::ComVariant MissingValue();

}  // namespace mirelo::addin
