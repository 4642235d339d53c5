#pragma once

#include <windows.h>
#include <oaidl.h>

#include "platform/win32/com_ptr.h"

namespace mirelo::outlook_standin {

// The description of `iid` in the stand-in's type library, which lies beside the
// module ("MireloOutlook.tlb"). The library is loaded once per process and kept;
// without it no object can answer IDispatch, so a missing one throws ComError.
platform::ComPtr<ITypeInfo> TypeInfoOf(REFIID iid);

}  // namespace mirelo::outlook_standin
