#include "standins/outlook/type_library.h"

#include <mutex>

#include "engine/core/outlook/com_error.h"
#include "platform/library.h"

namespace mirelo::outlook_standin {
namespace {

// Not registered: the stand-in must not leave traces in a registry it shares with
// other programs. LoadTypeLibEx with REGKIND_NONE reads the file and nothing more.
platform::ComPtr<ITypeLib> LoadLibraryFile() {
  const auto file = platform::ModuleDirectory() / L"MireloOutlook.tlb";
  platform::ComPtr<ITypeLib> library;
  const HRESULT result = LoadTypeLibEx(file.c_str(), REGKIND_NONE, library.Put());
  if (FAILED(result)) {
    throw outlook::ComError(result, u"The type library MireloOutlook.tlb cannot be loaded");
  }
  return library;
}

}  // namespace

platform::ComPtr<ITypeInfo> TypeInfoOf(REFIID iid) {
  static std::mutex mutex;
  static platform::ComPtr<ITypeLib> library;
  std::lock_guard lock(mutex);
  if (!library) library = LoadLibraryFile();
  platform::ComPtr<ITypeInfo> info;
  const HRESULT result = library->GetTypeInfoOfGuid(iid, info.Put());
  if (FAILED(result)) throw outlook::ComError(result, u"The type library lacks an interface");
  return info;
}

}  // namespace mirelo::outlook_standin
