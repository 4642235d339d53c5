/*
 * Reads HKEY_CLASSES_ROOT for the tests. GuidText spells a GUID in braces, Dump walks a key and
 * all its subkeys into a sorted map with one line per key and per value, Value reads one value as
 * text, and Narrow turns wide text into UTF-8. Keys are held in Key handles, so each one is closed
 * when its scope ends, on early returns as well.
 */
#include "tests/addin/registry_dump.h"

#include <objbase.h>

#include <cstdio>
#include <vector>

#include "platform/unique_handle.h"
#include "platform/utf.h"

namespace mirelo::test {
namespace {

struct KeyTraits {
  using Type = HKEY;
  static constexpr Type Empty() noexcept { return nullptr; }
  static void Close(Type key) noexcept { RegCloseKey(key); }
};
using Key = platform::UniqueHandle<KeyTraits>;

}  // namespace

// The 40 characters hold the 38 of "{...}" plus the terminator.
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
  // The key itself gets a line with empty text, so a key without values still appears in a
  // snapshot.
  lines[path] = L"";
  DWORD subKeys = 0, longestSubKey = 0, values = 0, longestName = 0, longestData = 0;
  RegQueryInfoKeyW(key.Get(), nullptr, nullptr, nullptr, &subKeys, &longestSubKey, nullptr, &values,
                   &longestName, &longestData, nullptr, nullptr);
  for (DWORD i = 0; i < values; ++i) {
    // The longest name and data lengths from RegQueryInfoKeyW exclude the terminator, so each
    // buffer gets room for one more.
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
    // For example, data bytes 2A 00 00 00 become "2A000000", after the value's type number.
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
    // Recurses depth first. The map sorts the lines by path whatever the order of enumeration.
    Dump(path + L"\\" + name, lines);
  }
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
  // `size` is in bytes. The extra character gives a terminator when the stored text has none, and
  // the resize below cuts the text at the first zero.
  std::wstring text(size / sizeof(wchar_t) + 1, L'\0');
  RegQueryValueExW(key.Get(), name, nullptr, nullptr, reinterpret_cast<BYTE*>(text.data()), &size);
  text.resize(wcsnlen(text.c_str(), text.size()));
  return text;
}

std::string Narrow(const std::wstring& text) {
  // Widens each wchar_t to a char16_t, since both are 16-bit on Windows, and then converts to
  // UTF-8.
  return platform::ToUtf8(std::u16string(text.begin(), text.end()));
}

}  // namespace mirelo::test
