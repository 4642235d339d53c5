#include <windows.h>
#include <objbase.h>

#include <new>

#include "platform/win32/com_class_factory.h"
#include "platform/win32/com_module.h"
#include "standins/redemption/com_classes.h"
#include "standins/redemption/registration.h"

// The four entry points of an in-process COM server (named in exports.def, which
// keeps the 32-bit build's names free of stdcall decoration), and DllMain, which
// only remembers the module.

using mirelo::redemption_standin::ComClasses;
using platform::ComModule;
using platform::MakeClassFactory;

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    ComModule::SetHandle(module);
    DisableThreadLibraryCalls(module);
  }
  return TRUE;
}

extern "C" HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID clsid, REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  for (const auto& entry : ComClasses()) {
    if (!IsEqualCLSID(clsid, entry.clsid)) continue;
    try {
      return MakeClassFactory(entry.create)->QueryInterface(iid, object);
    } catch (const std::bad_alloc&) {
      return E_OUTOFMEMORY;
    }
  }
  return CLASS_E_CLASSNOTAVAILABLE;
}

extern "C" HRESULT STDAPICALLTYPE DllCanUnloadNow() { return ComModule::InUse() ? S_FALSE : S_OK; }

extern "C" HRESULT STDAPICALLTYPE DllRegisterServer() {
  return mirelo::redemption_standin::RegisterServer();
}

extern "C" HRESULT STDAPICALLTYPE DllUnregisterServer() {
  return mirelo::redemption_standin::UnregisterServer();
}
