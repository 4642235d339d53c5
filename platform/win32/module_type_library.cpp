/*
 * Loads the module's type library once under a mutex and hands out references to the cached copy;
 * ModuleTypeInfo looks up one interface's description in it.
 */
#include "platform/win32/module_type_library.h"

#include <oleauto.h>

#include <mutex>

#include "platform/win32/com_module.h"

namespace platform {

HRESULT ModuleTypeLibrary(ComPtr<ITypeLib>& library) noexcept {
  static std::mutex mutex;
  static ComPtr<ITypeLib> loaded;
  try {
    std::lock_guard lock(mutex);
    if (!loaded) {
      const auto file = ComModule::File();
      // An empty module path means there is nothing to load, and nothing is cached.
      if (file.empty()) return E_UNEXPECTED;
      const HRESULT result = LoadTypeLibEx(file.c_str(), REGKIND_NONE, loaded.Put());
      if (FAILED(result)) return result;
    }
    library = loaded;
    return S_OK;
  } catch (...) {
    // The function is noexcept, so any exception, from building the path or from locking, becomes
    // an HRESULT here.
    return E_OUTOFMEMORY;
  }
}

HRESULT ModuleTypeInfo(REFIID iid, ComPtr<ITypeInfo>& info) noexcept {
  ComPtr<ITypeLib> library;
  const HRESULT result = ModuleTypeLibrary(library);
  if (FAILED(result)) return result;
  return library->GetTypeInfoOfGuid(iid, info.Put());
}

}  // namespace platform
