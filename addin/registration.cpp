/*
 * Registers and unregisters the DLL: reads the registration script from the DLL's resources,
 * parses it with %MODULE% set to the DLL's own path, applies or removes it, and then registers or
 * unregisters the type library. Both entry points run under the system's default locale.
 */
#include "addin/registration.h"

#include <string>
#include <vector>

#include "addin/registry_script.h"
#include "addin/thread_locale.h"
#include "engine/core/exception_guard.h"
#include "engine/core/outlook/com_error.h"
#include "platform/utf.h"
#include "platform/win32/com_module.h"
#include "platform/win32/module_type_library.h"
#include "platform/win32/type_library_registration.h"

namespace mirelo::addin {
namespace {

// The resource id of the "REGISTRY" resource that holds the script.
constexpr int kRegistryScriptId = 101;

// The script as the DLL carries it: plain ASCII text, without a terminating zero.
std::u16string ScriptText() {
  const HINSTANCE module = platform::ComModule::Handle();
  const HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(kRegistryScriptId), L"REGISTRY");
  const HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  // Failure of any step (find, load, lock) ends here, with the last Win32 error as the HRESULT.
  if (!bytes) {
    throw outlook::ComError(HRESULT_FROM_WIN32(GetLastError()),
                            u"The DLL lacks its registration script");
  }
  // The length comes from SizeofResource, as the resource has no terminating zero.
  const std::string text(static_cast<const char*>(bytes), SizeofResource(module, found));
  // Plain ASCII is valid UTF-8, so FromUtf8 takes it as it is.
  return platform::FromUtf8(text);
}

std::vector<platform::RegistryScriptRoot> Script() {
  const auto file = platform::ComModule::File();
  if (file.empty()) throw outlook::ComError(E_UNEXPECTED, u"The DLL's own path is unknown");
  // The one replacement maps MODULE to the DLL's path in UTF-16.
  return ParseRegistryScript(ScriptText(), {{u"MODULE", file.u16string()}});
}

platform::ComPtr<ITypeLib> TypeLibrary() {
  platform::ComPtr<ITypeLib> library;
  const HRESULT result = platform::ModuleTypeLibrary(library);
  if (FAILED(result)) throw outlook::ComError(result, u"The DLL's type library cannot be loaded");
  return library;
}

}  // namespace

HRESULT RegisterServer() noexcept {
  // The locale scope lasts for the whole call, the guarded work included.
  const ThreadLocaleScope locale(LOCALE_SYSTEM_DEFAULT);
  return MIRELO_GUARDED_COM("DllRegisterServer", [] {
    // The script goes first; when it throws, the type library is not registered.
    RegisterScript(Script());
    return platform::RegisterTypeLibrary(*TypeLibrary().Get(), platform::ComModule::File());
  });
}

HRESULT UnregisterServer() noexcept {
  const ThreadLocaleScope locale(LOCALE_SYSTEM_DEFAULT);
  return MIRELO_GUARDED_COM("DllUnregisterServer", [] {
    UnregisterScript(Script());
    return platform::UnregisterTypeLibrary(*TypeLibrary().Get());
  });
}

}  // namespace mirelo::addin
