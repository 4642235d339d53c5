/*
 * Serves the DLL's COM entry points. GetClassObject matches the requested CLSID against a
 * one-entry table for Connect and wraps that entry's creator in a class factory. CanUnloadNow and
 * Attach pass through to the module state kept by ComModule.
 */
#include "addin/add_in_module.h"

#include <new>

#include "addin/connect.h"
#include "platform/win32/com_class_factory.h"
#include "platform/win32/com_module.h"

namespace mirelo::addin {
namespace {

struct ClassEntry {
  const CLSID& clsid;
  platform::CreateComObject create;
};

const ClassEntry kClasses[] = {{__uuidof(Connect), &CreateConnect}};

}  // namespace

void CAddInModule::Attach(HINSTANCE module) noexcept { platform::ComModule::SetHandle(module); }

HRESULT CAddInModule::GetClassObject(REFCLSID clsid, REFIID iid, void** object) noexcept {
  if (!object) return E_POINTER;
  *object = nullptr;
  for (const auto& entry : kClasses) {
    if (!IsEqualCLSID(clsid, entry.clsid)) continue;
    try {
      // The caller only gets the factory through the interface that QueryInterface hands out, and
      // a failed allocation of the factory becomes E_OUTOFMEMORY.
      return platform::MakeClassFactory(entry.create)->QueryInterface(iid, object);
    } catch (const std::bad_alloc&) {
      return E_OUTOFMEMORY;
    }
  }
  return CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT CAddInModule::CanUnloadNow() noexcept {
  // S_FALSE keeps the DLL loaded as long as ComModule reports it in use.
  return platform::ComModule::InUse() ? S_FALSE : S_OK;
}

}  // namespace mirelo::addin
