#pragma once

#include <windows.h>

#include <string_view>

namespace mirelo::com_seam {

// A failed status of a COM call we made, as the ComError the engines catch per item.
// `what` says in the caller's words what could not be done.
void ThrowIfFailed(HRESULT status, std::u16string_view what);

// The same for a call to an object that reports its failures through the thread's
// error object (ISupportErrorInfo): its own words win over `otherwise`, so that the
// caller of our object sees the store's message.
void ThrowIfFailedWithErrorInfo(HRESULT status, std::u16string_view otherwise);

}  // namespace mirelo::com_seam
