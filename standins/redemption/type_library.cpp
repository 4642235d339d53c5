#include "standins/redemption/type_library.h"

#include <mutex>

#include "engine/core/outlook/com_error.h"
#include "standins/redemption/module.h"

namespace mirelo::redemption_standin {

platform::ComPtr<ITypeLib> TypeLibrary() {
  static std::mutex mutex;
  static platform::ComPtr<ITypeLib> library;
  std::lock_guard lock(mutex);
  if (!library) {
    // REGKIND_NONE: loading must not register; DllRegisterServer alone does that.
    const HRESULT result = LoadTypeLibEx(Module::File().c_str(), REGKIND_NONE, library.Put());
    if (FAILED(result)) {
      throw outlook::ComError(result, u"The Redemption stand-in's type library cannot be loaded");
    }
  }
  return library;
}

platform::ComPtr<ITypeInfo> TypeInfoOf(REFIID iid) {
  platform::ComPtr<ITypeInfo> info;
  const HRESULT result = TypeLibrary()->GetTypeInfoOfGuid(iid, info.Put());
  if (FAILED(result)) throw outlook::ComError(result, u"The type library lacks an interface");
  return info;
}

}  // namespace mirelo::redemption_standin
