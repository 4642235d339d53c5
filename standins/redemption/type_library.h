#pragma once

#include <windows.h>
#include <oaidl.h>

#include "platform/win32/com_ptr.h"

namespace mirelo::redemption_standin {

// The DLL's own type library, a resource of the DLL: loaded once per process and
// kept. A library that cannot be loaded throws ComError.
platform::ComPtr<ITypeLib> TypeLibrary();
// The description of `iid` in it, which drives that interface's IDispatch.
platform::ComPtr<ITypeInfo> TypeInfoOf(REFIID iid);

}  // namespace mirelo::redemption_standin
