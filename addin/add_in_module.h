#pragma once

#include <windows.h>

namespace mirelo::addin {

// The DLL as COM sees it: one class, Connect, whose class object DllGetClassObject
// hands out, and the module state (instance handle, live objects, locks) kept by
// platform::ComModule.
class CAddInModule {
 public:
  static void Attach(HINSTANCE module) noexcept;
  static HRESULT GetClassObject(REFCLSID clsid, REFIID iid, void** object) noexcept;
  static HRESULT CanUnloadNow() noexcept;
};

}  // namespace mirelo::addin
