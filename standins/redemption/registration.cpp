/*
 * Writes and removes the registry entries regsvr32 asks for. For each class in ComClasses it
 * writes a ProgID key pointing at the CLSID, and a CLSID key with its description, InprocServer32
 * path, threading model and ProgID back-link; the type library follows. Keys go under
 * HKEY_LOCAL_MACHINE's Software\Classes. Each failure stops the run with a ComError naming the
 * key, which Guard returns as the HRESULT.
 */
#include "standins/redemption/registration.h"

#include <oleauto.h>

#include <string>

#include "engine/core/outlook/guid.h"
#include "platform/registry.h"
#include "platform/utf.h"
#include "platform/win32/com_module.h"
#include "platform/win32/type_library_registration.h"
#include "standins/outlook/com_return.h"
#include "standins/redemption/com_classes.h"
#include "standins/redemption/type_library.h"

namespace mirelo::redemption_standin {
namespace {

// HKEY_CLASSES_ROOT as regsvr32 writes it: the machine's classes.
const std::u16string kClasses = u"Software\\Classes\\";

std::u16string Text(const wchar_t* text) { return reinterpret_cast<const char16_t*>(text); }

std::u16string ClassIdText(const CLSID& clsid) {
  // Data4 is copied byte by byte into the Guid's own array; the text form then comes from Guid's
  // ToString.
  outlook::Guid guid{clsid.Data1, clsid.Data2, clsid.Data3, {}};
  for (size_t i = 0; i < guid.data4.size(); ++i) guid.data4[i] = clsid.Data4[i];
  return platform::FromUtf8(guid.ToString());
}

void Check(std::error_code error, const std::u16string& key) {
  if (error) {
    // The registry's Win32 code becomes an HRESULT so the failure can go back through
    // DllRegisterServer.
    throw outlook::ComError(HRESULT_FROM_WIN32(static_cast<DWORD>(error.value())),
                            u"The key HKEY_CLASSES_ROOT\\" + key + u" cannot be written");
  }
}

// Creates `key` below the classes and sets its values, the default one under "".
void WriteKey(const std::u16string& key,
              std::initializer_list<std::pair<std::u16string, std::u16string>> values) {
  std::error_code error;
  const auto opened = platform::RegistryKey::Create(platform::RegistryRoot::LocalMachine,
                                                    kClasses + key, platform::kKeyWrite, error);
  Check(error, key);
  for (const auto& [name, value] : values) Check(opened.WriteString(name, value), key);
}

void DeleteKey(const std::u16string& key) {
  const std::u16string path = kClasses + key;
  const LSTATUS status =
      RegDeleteTreeW(HKEY_LOCAL_MACHINE, reinterpret_cast<const wchar_t*>(path.c_str()));
  // A key already gone counts as removed, so unregistering twice still succeeds.
  if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) {
    throw outlook::ComError(HRESULT_FROM_WIN32(static_cast<DWORD>(status)),
                            u"The key HKEY_CLASSES_ROOT\\" + key + u" cannot be removed");
  }
}

void Register() {
  const auto file = platform::ComModule::File();
  // Without its path the InprocServer32 value would be empty, so registration stops before writing
  // anything.
  if (file.empty()) throw outlook::ComError(E_FAIL, u"The DLL's own path is unknown");
  for (const auto& entry : ComClasses()) {
    const std::u16string clsid = ClassIdText(entry.clsid);
    const std::u16string progId = Text(entry.progId);
    const std::u16string description = Text(entry.description);
    WriteKey(progId, {{u"", description}});
    WriteKey(progId + u"\\CLSID", {{u"", clsid}});
    WriteKey(u"CLSID\\" + clsid, {{u"", description}});
    WriteKey(u"CLSID\\" + clsid + u"\\InprocServer32",
             {{u"", file.u16string()}, {u"ThreadingModel", u"Apartment"}});
    WriteKey(u"CLSID\\" + clsid + u"\\ProgID", {{u"", progId}});
  }
  const HRESULT result = platform::RegisterTypeLibrary(*TypeLibrary().Get(), file);
  if (FAILED(result)) throw outlook::ComError(result, u"The type library cannot be registered");
}

void Unregister() {
  for (const auto& entry : ComClasses()) {
    // RegDeleteTreeW removes each key with everything below it, so the ProgID's CLSID subkey and
    // the class's InprocServer32 and ProgID subkeys go too.
    DeleteKey(Text(entry.progId));
    DeleteKey(u"CLSID\\" + ClassIdText(entry.clsid));
  }
  const HRESULT result = platform::UnregisterTypeLibrary(*TypeLibrary().Get());
  if (FAILED(result)) throw outlook::ComError(result, u"The type library cannot be unregistered");
}

}  // namespace

HRESULT RegisterServer() noexcept {
  return outlook_standin::Guard([] { Register(); });
}

HRESULT UnregisterServer() noexcept {
  return outlook_standin::Guard([] { Unregister(); });
}

}  // namespace mirelo::redemption_standin
