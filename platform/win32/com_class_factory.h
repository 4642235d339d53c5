#pragma once

#include <windows.h>
#include <unknwn.h>

#include "platform/win32/com_ptr.h"

namespace platform {

// How a class makes a new object and hands out `iid` of it, as CoCreateInstance's
// caller asks; fails with an HRESULT and never throws.
using CreateComObject = HRESULT (*)(REFIID iid, void** object) noexcept;

// The class object DllGetClassObject hands out for one class of the DLL. It counts as
// one of ComModule's objects while it lives, and LockServer is ComModule::Lock.
ComPtr<IClassFactory> MakeClassFactory(CreateComObject create);

}  // namespace platform
