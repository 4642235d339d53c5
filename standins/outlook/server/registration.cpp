#include "standins/outlook/server/registration.h"

#include <oleauto.h>

#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>

#include "platform/library.h"
#include "platform/unique_handle.h"
#include "platform/utf.h"
#include "platform/win32/com_ptr.h"

namespace mirelo::outlook_server {
namespace {

struct KeyTraits {
  using Type = HKEY;
  static Type Empty() noexcept { return nullptr; }
  static void Close(Type key) noexcept { RegCloseKey(key); }
};
using UniqueKey = platform::UniqueHandle<KeyTraits>;

std::system_error Failure(LSTATUS status, const std::wstring& what) {
  return std::system_error(static_cast<int>(status), std::system_category(),
                           platform::ToUtf8(platform::FromWide(what.c_str(), what.size())));
}

// Sets the default value of HKEY_CLASSES_ROOT\`path`, making the key as needed.
void SetDefault(const std::wstring& path, const std::wstring& value) {
  UniqueKey key;
  LSTATUS status = RegCreateKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                                   nullptr, key.Put(), nullptr);
  if (status != ERROR_SUCCESS) throw Failure(status, L"cannot create HKEY_CLASSES_ROOT\\" + path);
  const auto bytes = static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t));
  status = RegSetValueExW(key.Get(), nullptr, 0, REG_SZ,
                          reinterpret_cast<const BYTE*>(value.c_str()), bytes);
  if (status != ERROR_SUCCESS) throw Failure(status, L"cannot write HKEY_CLASSES_ROOT\\" + path);
}

// The default value of HKEY_CLASSES_ROOT\`path`, or empty when there is none.
std::wstring DefaultOf(const std::wstring& path) {
  DWORD bytes = 0;
  if (RegGetValueW(HKEY_CLASSES_ROOT, path.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, nullptr,
                   &bytes) != ERROR_SUCCESS) {
    return {};
  }
  std::wstring value(bytes / sizeof(wchar_t) + 1, L'\0');
  bytes = static_cast<DWORD>(value.size() * sizeof(wchar_t));
  if (RegGetValueW(HKEY_CLASSES_ROOT, path.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, value.data(),
                   &bytes) != ERROR_SUCCESS) {
    return {};
  }
  value.resize(wcsnlen(value.c_str(), value.size()));
  return value;
}

void DeleteTree(const std::wstring& path) {
  const LSTATUS status = RegDeleteTreeW(HKEY_CLASSES_ROOT, path.c_str());
  if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) {
    throw Failure(status, L"cannot delete HKEY_CLASSES_ROOT\\" + path);
  }
  // RegDeleteTree empties a key but leaves the key itself.
  RegDeleteKeyW(HKEY_CLASSES_ROOT, path.c_str());
}

std::wstring ClassKey() {
  wchar_t text[39];  // a GUID in braces is always 38 characters
  StringFromGUID2(kClsidOutlookStandIn, text, 39);
  return std::wstring(L"CLSID\\") + text;
}

std::wstring ProgramPath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) throw Failure(static_cast<LSTATUS>(GetLastError()), L"no program path");
    if (length < path.size()) return path.substr(0, length);
    path.resize(path.size() * 2);
  }
}

std::filesystem::path TypeLibraryFile() {
  return platform::ModuleDirectory() / L"MireloOutlook.tlb";
}

platform::ComPtr<ITypeLib> LoadTypeLibrary(REGKIND kind) {
  platform::ComPtr<ITypeLib> library;
  const HRESULT result = LoadTypeLibEx(TypeLibraryFile().c_str(), kind, library.Put());
  if (FAILED(result)) {
    throw std::system_error(
        result, std::system_category(),
        "cannot load the type library " + platform::ToUtf8(TypeLibraryFile().u16string()));
  }
  return library;
}

}  // namespace

void RegisterServer(const std::wstring& startOptions) {
  const std::wstring classKey = ClassKey();
  const std::wstring clsid = classKey.substr(classKey.find(L'{'));
  // A real Outlook keeps the name: the stand-in never takes it from one.
  const std::wstring owner = DefaultOf(std::wstring(kProgId) + L"\\CLSID");
  if (!owner.empty() && _wcsicmp(owner.c_str(), clsid.c_str()) != 0) {
    throw std::runtime_error("Outlook.Application belongs to another program (" +
                             platform::ToUtf8(platform::FromWide(owner.c_str(), owner.size())) +
                             "); the stand-in is never registered beside Outlook");
  }
  SetDefault(classKey, L"Mirelo's Outlook stand-in");
  SetDefault(classKey + L"\\LocalServer32", L"\"" + ProgramPath() + L"\"" + startOptions);
  SetDefault(classKey + L"\\ProgID", kProgId);
  SetDefault(kProgId, L"Mirelo's Outlook stand-in");
  SetDefault(std::wstring(kProgId) + L"\\CLSID", clsid);
  // REGKIND_REGISTER is RegisterTypeLib: the library's key, and for every dual
  // interface an Interface key naming the universal marshaler as its proxy.
  LoadTypeLibrary(REGKIND_REGISTER);
}

void UnregisterServer() {
  const std::wstring classKey = ClassKey();
  const std::wstring clsid = classKey.substr(classKey.find(L'{'));
  if (DefaultOf(std::wstring(kProgId) + L"\\CLSID") == clsid) DeleteTree(kProgId);
  DeleteTree(classKey);

  const auto library = LoadTypeLibrary(REGKIND_NONE);
  TLIBATTR* attributes = nullptr;
  const HRESULT read = library->GetLibAttr(&attributes);
  if (FAILED(read)) {
    throw std::system_error(read, std::system_category(), "cannot read the type library");
  }
  const TLIBATTR attribute = *attributes;
  library->ReleaseTLibAttr(attributes);
  // Asked first: Windows and Wine fail in their own ways on a library that is not
  // registered, and not registered is what was asked for.
  wchar_t libraryId[39];  // a GUID in braces is always 38 characters
  StringFromGUID2(attribute.guid, libraryId, 39);
  std::wostringstream versionKey;  // the version's numbers are written in hexadecimal
  versionKey << L"TypeLib\\" << libraryId << L"\\" << std::hex << attribute.wMajorVerNum << L"."
             << attribute.wMinorVerNum;
  UniqueKey key;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, versionKey.str().c_str(), 0, KEY_READ, key.Put()) !=
      ERROR_SUCCESS) {
    return;
  }
  key.Reset();
  const HRESULT result =
      UnRegisterTypeLib(attribute.guid, attribute.wMajorVerNum, attribute.wMinorVerNum,
                        attribute.lcid, attribute.syskind);
  if (FAILED(result)) {
    throw std::system_error(result, std::system_category(),
                            "cannot remove the registration of the type library");
  }
}

}  // namespace mirelo::outlook_server
