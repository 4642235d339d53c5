#include <gtest/gtest.h>

#include <windows.h>
#include <objbase.h>
#include <oleauto.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "addin/late_bound_redemption_factory.h"
#include "engine/core/outlook/mapi_utils.h"
#include "engine/core/outlook/redemption_factory.h"
#include "engine/core/outlook/safe_appointment_item.h"
#include "platform/library.h"
#include "platform/unique_handle.h"
#include "platform/utf.h"
#include "platform/win32/com_ptr.h"
#include "tests/addin/com_test_support.h"
#include "tests/addin/redemption_dll.h"

// What regsvr32 does with the Redemption stand-in, and what it undoes.
namespace {

using mirelo::test::RedemptionDll;

struct KeyTraits {
  using Type = HKEY;
  static constexpr Type Empty() noexcept { return nullptr; }
  static void Close(Type key) noexcept { RegCloseKey(key); }
};
using Key = platform::UniqueHandle<KeyTraits>;

std::wstring GuidText(const GUID& guid) {
  wchar_t text[40];
  StringFromGUID2(guid, text, 40);
  return text;
}

// Every value below `path` of HKEY_CLASSES_ROOT, one line each, sorted by key: a key
// that does not exist has no lines.
void Dump(const std::wstring& path, std::map<std::wstring, std::wstring>& lines) {
  Key key;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, key.Put()) != ERROR_SUCCESS) {
    return;
  }
  lines[path] = L"";
  DWORD subKeys = 0, longestSubKey = 0, values = 0, longestName = 0, longestData = 0;
  RegQueryInfoKeyW(key.Get(), nullptr, nullptr, nullptr, &subKeys, &longestSubKey, nullptr, &values,
                   &longestName, &longestData, nullptr, nullptr);
  for (DWORD i = 0; i < values; ++i) {
    std::wstring name(longestName + 1, L'\0');
    std::vector<BYTE> data(longestData + 2);
    DWORD nameLength = static_cast<DWORD>(name.size());
    DWORD dataLength = static_cast<DWORD>(data.size());
    DWORD type = 0;
    if (RegEnumValueW(key.Get(), i, name.data(), &nameLength, nullptr, &type, data.data(),
                      &dataLength) != ERROR_SUCCESS) {
      continue;
    }
    name.resize(nameLength);
    std::wstring bytes;
    for (DWORD b = 0; b < dataLength; ++b) {
      wchar_t hex[4];
      std::swprintf(hex, 4, L"%02X", data[b]);
      bytes += hex;
    }
    lines[path + L" : " + name] = std::to_wstring(type) + L" " + bytes;
  }
  for (DWORD i = 0; i < subKeys; ++i) {
    std::wstring name(longestSubKey + 1, L'\0');
    DWORD nameLength = static_cast<DWORD>(name.size());
    if (RegEnumKeyExW(key.Get(), i, name.data(), &nameLength, nullptr, nullptr, nullptr, nullptr) !=
        ERROR_SUCCESS) {
      continue;
    }
    name.resize(nameLength);
    Dump(path + L"\\" + name, lines);
  }
}

// Every key the registration may touch: the ProgIDs and whatever the DLL's own type
// library names (the library, its interfaces, its classes).
std::map<std::wstring, std::wstring> Snapshot(ITypeLib& library) {
  std::map<std::wstring, std::wstring> lines;
  Dump(L"Redemption.SafeAppointmentItem", lines);
  Dump(L"Redemption.MapiUtils", lines);
  TLIBATTR* attributes = nullptr;
  if (SUCCEEDED(library.GetLibAttr(&attributes))) {
    Dump(L"TypeLib\\" + GuidText(attributes->guid), lines);
    library.ReleaseTLibAttr(attributes);
  }
  for (UINT i = 0; i < library.GetTypeInfoCount(); ++i) {
    platform::ComPtr<ITypeInfo> info;
    TYPEATTR* type = nullptr;
    if (FAILED(library.GetTypeInfo(i, info.Put())) || FAILED(info->GetTypeAttr(&type))) continue;
    Dump((type->typekind == TKIND_COCLASS ? L"CLSID\\" : L"Interface\\") + GuidText(type->guid),
         lines);
    info->ReleaseTypeAttr(type);
  }
  return lines;
}

std::wstring Value(const std::wstring& path, const wchar_t* name) {
  Key key;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, key.Put()) != ERROR_SUCCESS) {
    return L"(no key)";
  }
  DWORD size = 0;
  if (RegQueryValueExW(key.Get(), name, nullptr, nullptr, nullptr, &size) != ERROR_SUCCESS) {
    return L"(no value)";
  }
  std::wstring text(size / sizeof(wchar_t) + 1, L'\0');
  RegQueryValueExW(key.Get(), name, nullptr, nullptr, reinterpret_cast<BYTE*>(text.data()), &size);
  text.resize(wcsnlen(text.c_str(), text.size()));
  return text;
}

std::string Narrow(const std::wstring& text) {
  return platform::ToUtf8(std::u16string(text.begin(), text.end()));
}

TEST(RedemptionRegistration, RegistersBothClassesAndLeavesNothingBehind) {
  mirelo::test::ComApartment apartment;
  RedemptionDll dll;
  ASSERT_TRUE(dll.IsLoaded());
  const std::wstring dllFile = (platform::ModuleDirectory() / L"MireloRedemption.dll").wstring();
  platform::ComPtr<ITypeLib> library;
  ASSERT_HRESULT_SUCCEEDED(LoadTypeLibEx(dllFile.c_str(), REGKIND_NONE, library.Put()));
  const auto before = Snapshot(*library.Get());

  ASSERT_HRESULT_SUCCEEDED(dll.Register());
  const auto registered = Snapshot(*library.Get());
  EXPECT_NE(registered, before);
  for (const wchar_t* progId : {L"Redemption.SafeAppointmentItem", L"Redemption.MapiUtils"}) {
    SCOPED_TRACE(Narrow(progId));
    CLSID clsid;
    ASSERT_HRESULT_SUCCEEDED(CLSIDFromProgID(progId, &clsid));
    const std::wstring key = L"CLSID\\" + GuidText(clsid);
    EXPECT_EQ(Narrow(Value(key + L"\\ProgID", nullptr)), Narrow(progId));
    EXPECT_EQ(Narrow(Value(key + L"\\InprocServer32", L"ThreadingModel")), "Apartment");
    EXPECT_EQ(Narrow(Value(key + L"\\InprocServer32", nullptr)), Narrow(dllFile));
  }
  // The marshaler finds the private interface, and Redemption's, through the library.
  for (const wchar_t* iid :
       {L"{011AE3AD-D9CF-4F4D-A92C-B4CD5806027E}", L"{35EFAD55-134A-47BF-912A-44A9D9FD556F}",
        L"{D45B0772-5801-4E61-9CBA-84120557A4D7}"}) {
    SCOPED_TRACE(Narrow(iid));
    EXPECT_EQ(Narrow(Value(std::wstring(L"Interface\\") + iid + L"\\ProxyStubClsid32", nullptr)),
              "{00020424-0000-0000-C000-000000000046}");
  }
  // Registering twice changes nothing.
  ASSERT_HRESULT_SUCCEEDED(dll.Register());
  EXPECT_EQ(Snapshot(*library.Get()), registered);

  ASSERT_HRESULT_SUCCEEDED(dll.Unregister());
  EXPECT_EQ(Snapshot(*library.Get()), before);
  // Unregistering what is not registered is no failure.
  EXPECT_HRESULT_SUCCEEDED(dll.Unregister());
  EXPECT_EQ(Snapshot(*library.Get()), before);

  // Without the registration the add-in gets nothing to call, and keeps null.
  CLSID clsid;
  EXPECT_HRESULT_FAILED(CLSIDFromProgID(L"Redemption.SafeAppointmentItem", &clsid));
  const auto factory = mirelo::addin::MakeLateBoundRedemptionFactory();
  EXPECT_EQ(factory->CreateSafeAppointmentItem(), nullptr);
  EXPECT_EQ(factory->CreateMapiUtils(), nullptr);
}

}  // namespace
