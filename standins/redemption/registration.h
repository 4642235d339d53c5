#pragma once

#include <windows.h>

namespace mirelo::redemption_standin {

// DllRegisterServer's work: each class under its ProgID and its class id (an
// apartment-threaded in-process server at this DLL's path), and the type library,
// whose registration also lets the marshaler carry IItemProperties between
// processes. Never on a machine that has the real Redemption: the interface ids
// are Redemption's own.
HRESULT RegisterServer() noexcept;
// Removes exactly what RegisterServer wrote; what is already gone is no failure.
HRESULT UnregisterServer() noexcept;

}  // namespace mirelo::redemption_standin
