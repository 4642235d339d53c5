#include <windows.h>
#include <objbase.h>

#include "addin/add_in_module.h"
#include "addin/registration.h"

// The four entry points of an in-process COM server (named in exports.def, which
// keeps the 32-bit build's names free of stdcall decoration), and DllMain, which
// only remembers the module.

using mirelo::addin::CAddInModule;

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    CAddInModule::Attach(module);
    DisableThreadLibraryCalls(module);
  }
  return TRUE;
}

extern "C" HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID clsid, REFIID iid, void** object) {
  return CAddInModule::GetClassObject(clsid, iid, object);
}

extern "C" HRESULT STDAPICALLTYPE DllCanUnloadNow() { return CAddInModule::CanUnloadNow(); }

extern "C" HRESULT STDAPICALLTYPE DllRegisterServer() { return mirelo::addin::RegisterServer(); }

extern "C" HRESULT STDAPICALLTYPE DllUnregisterServer() {
  return mirelo::addin::UnregisterServer();
}
