#pragma once

#include <windows.h>

namespace mirelo::addin {

// DllRegisterServer's work: the registration script ("REGISTRY" 101) with %MODULE%
// as this DLL's path, then the type library; under the system's default locale.
HRESULT RegisterServer() noexcept;
// DllUnregisterServer's: what the script and the type library registered, removed;
// the CLSID key itself stays.
HRESULT UnregisterServer() noexcept;

}  // namespace mirelo::addin
