/*
 * Registers a type library in the registry against a given server file. Unregistering looks up the
 * library's GUID, version and locale, and counts a library that is not registered as success.
 */
#include "platform/win32/type_library_registration.h"

#include <oleauto.h>

#include <string>

#include "platform/win32/bstr.h"

namespace platform {

HRESULT RegisterTypeLibrary(ITypeLib& library, const std::filesystem::path& file) noexcept {
  try {
    // RegisterTypeLib takes the path as non-const; it never writes to it.
    std::wstring path = file.wstring();
    return RegisterTypeLib(&library, path.data(), nullptr);
  } catch (...) {
    // Only copying the path can throw here, so an exception is reported as out of memory.
    return E_OUTOFMEMORY;
  }
}

HRESULT UnregisterTypeLibrary(ITypeLib& library) noexcept {
  TLIBATTR* attributes = nullptr;
  const HRESULT result = library.GetLibAttr(&attributes);
  if (FAILED(result)) return result;
  // Copied because ReleaseTLibAttr frees the attributes.
  const TLIBATTR copy = *attributes;
  library.ReleaseTLibAttr(attributes);
  Bstr registeredPath;
  // When no path is registered for this GUID, version and locale, there is nothing to remove, and
  // S_OK is returned.
  if (FAILED(QueryPathOfRegTypeLib(copy.guid, copy.wMajorVerNum, copy.wMinorVerNum, copy.lcid,
                                   registeredPath.Put()))) {
    return S_OK;
  }
  return UnRegisterTypeLib(copy.guid, copy.wMajorVerNum, copy.wMinorVerNum, copy.lcid,
                           copy.syskind);
}

}  // namespace platform
