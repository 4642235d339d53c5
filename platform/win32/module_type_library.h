#pragma once

#include <windows.h>
#include <oaidl.h>

#include "platform/win32/com_ptr.h"

namespace platform {

// The type library that ComModule's DLL carries as its first TYPELIB resource, loaded
// once per process and kept: it drives the IDispatch of every object of the DLL.
// Loading never registers it; DllRegisterServer alone does that.
HRESULT ModuleTypeLibrary(ComPtr<ITypeLib>& library) noexcept;
// The description of `iid` in it.
HRESULT ModuleTypeInfo(REFIID iid, ComPtr<ITypeInfo>& info) noexcept;

}  // namespace platform
