/*
 * Loads this module's type library and looks up an interface's description in it. Any failing
 * HRESULT becomes a ComError that carries it.
 */
#include "standins/redemption/type_library.h"

#include "engine/core/outlook/com_error.h"
#include "platform/win32/module_type_library.h"

namespace mirelo::redemption_standin {

platform::ComPtr<ITypeLib> TypeLibrary() {
  platform::ComPtr<ITypeLib> library;
  const HRESULT result = platform::ModuleTypeLibrary(library);
  if (FAILED(result)) {
    throw outlook::ComError(result, u"The Redemption stand-in's type library cannot be loaded");
  }
  return library;
}

platform::ComPtr<ITypeInfo> TypeInfoOf(REFIID iid) {
  platform::ComPtr<ITypeInfo> info;
  const HRESULT result = platform::ModuleTypeInfo(iid, info);
  // The look-up's own HRESULT is kept as the error's code.
  if (FAILED(result)) throw outlook::ComError(result, u"The type library lacks an interface");
  return info;
}

}  // namespace mirelo::redemption_standin
