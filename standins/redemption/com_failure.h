#pragma once

#include <windows.h>

#include <string>

namespace mirelo::redemption_standin {

// Throws a failed status of a call we made as ComError, with the text the failing
// object left in the thread's error object, or else `otherwise`: the caller of our
// object then sees the store's own words.
void ThrowIfFailed(HRESULT status, const std::u16string& otherwise);

}  // namespace mirelo::redemption_standin
