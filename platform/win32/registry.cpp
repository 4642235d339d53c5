#include <windows.h>

#include "platform/registry.h"
#include "platform/utf.h"

namespace platform {
namespace {

HKEY RootKey(RegistryRoot root) {
  return root == RegistryRoot::CurrentUser ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
}

std::shared_ptr<void> Own(HKEY key) {
  return std::shared_ptr<void>(key, [](void* k) { RegCloseKey(static_cast<HKEY>(k)); });
}

void SetStatus(int32_t* status, LONG value) {
  if (status) *status = static_cast<int32_t>(value);
}

HKEY AsKey(void* handle) { return static_cast<HKEY>(handle); }

// Reads a value of the given type whole; the size is asked first, and asked again
// when the value grew in between.
std::optional<std::string> ReadRaw(void* handle, const std::u16string& name, DWORD wantedType,
                                   int32_t* status) {
  if (!handle) {
    SetStatus(status, ERROR_INVALID_PARAMETER);
    return std::nullopt;
  }
  LONG result = ERROR_MORE_DATA;
  for (int attempt = 0; attempt < 4; ++attempt) {
    DWORD type = 0;
    DWORD size = 0;
    result = RegQueryValueExW(AsKey(handle), AsWide(name), nullptr, &type, nullptr, &size);
    if (result != ERROR_SUCCESS) break;
    if (type != wantedType && !(wantedType == REG_SZ && type == REG_EXPAND_SZ)) {
      result = ERROR_UNSUPPORTED_TYPE;
      break;
    }
    std::string bytes(size, '\0');
    result = RegQueryValueExW(AsKey(handle), AsWide(name), nullptr, &type,
                              reinterpret_cast<BYTE*>(bytes.data()), &size);
    if (result == ERROR_MORE_DATA) continue;
    if (result != ERROR_SUCCESS) break;
    SetStatus(status, ERROR_SUCCESS);
    bytes.resize(size);
    return bytes;
  }
  SetStatus(status, result);
  return std::nullopt;
}

int32_t WriteRaw(void* handle, const std::u16string& name, DWORD type, const void* data,
                 size_t size) {
  if (!handle) return ERROR_INVALID_PARAMETER;
  return RegSetValueExW(AsKey(handle), AsWide(name), 0, type, static_cast<const BYTE*>(data),
                        static_cast<DWORD>(size));
}

}  // namespace

RegistryKey RegistryKey::Create(RegistryRoot root, const std::u16string& path, uint32_t access,
                                int32_t* status) {
  HKEY key = nullptr;
  const LONG result = RegCreateKeyExW(RootKey(root), AsWide(path), 0, nullptr,
                                      REG_OPTION_NON_VOLATILE, access, nullptr, &key, nullptr);
  SetStatus(status, result);
  return result == ERROR_SUCCESS ? RegistryKey(Own(key)) : RegistryKey();
}

RegistryKey RegistryKey::Open(RegistryRoot root, const std::u16string& path, uint32_t access,
                              int32_t* status) {
  HKEY key = nullptr;
  const LONG result = RegOpenKeyExW(RootKey(root), AsWide(path), 0, access, &key);
  SetStatus(status, result);
  return result == ERROR_SUCCESS ? RegistryKey(Own(key)) : RegistryKey();
}

RegistryKey RegistryKey::OpenSubKey(const std::u16string& path, uint32_t access,
                                    int32_t* status) const {
  if (!handle_) {
    SetStatus(status, ERROR_INVALID_PARAMETER);
    return {};
  }
  HKEY key = nullptr;
  const LONG result = RegOpenKeyExW(AsKey(handle_.get()), AsWide(path), 0, access, &key);
  SetStatus(status, result);
  return result == ERROR_SUCCESS ? RegistryKey(Own(key)) : RegistryKey();
}

std::optional<std::u16string> RegistryKey::ReadString(const std::u16string& name,
                                                      int32_t* status) const {
  auto raw = ReadRaw(handle_.get(), name, REG_SZ, status);
  if (!raw) return std::nullopt;
  std::u16string text(raw->size() / sizeof(char16_t), u'\0');
  std::copy(raw->begin(), raw->begin() + text.size() * sizeof(char16_t),
            reinterpret_cast<char*>(text.data()));
  // Stored strings may or may not carry their terminator.
  while (!text.empty() && text.back() == u'\0') text.pop_back();
  return text;
}

std::optional<uint32_t> RegistryKey::ReadDword(const std::u16string& name, int32_t* status) const {
  auto raw = ReadRaw(handle_.get(), name, REG_DWORD, status);
  if (!raw) return std::nullopt;
  if (raw->size() != sizeof(uint32_t)) {
    SetStatus(status, ERROR_INVALID_DATA);
    return std::nullopt;
  }
  uint32_t value = 0;
  std::copy(raw->begin(), raw->end(), reinterpret_cast<char*>(&value));
  return value;
}

std::optional<std::string> RegistryKey::ReadBinary(const std::u16string& name,
                                                   int32_t* status) const {
  return ReadRaw(handle_.get(), name, REG_BINARY, status);
}

int32_t RegistryKey::WriteString(const std::u16string& name, const std::u16string& value) const {
  return WriteRaw(handle_.get(), name, REG_SZ, value.c_str(),
                  (value.size() + 1) * sizeof(char16_t));
}

int32_t RegistryKey::WriteDword(const std::u16string& name, uint32_t value) const {
  return WriteRaw(handle_.get(), name, REG_DWORD, &value, sizeof value);
}

int32_t RegistryKey::WriteBinary(const std::u16string& name, const std::string& bytes) const {
  return WriteRaw(handle_.get(), name, REG_BINARY, bytes.data(), bytes.size());
}

int32_t RegistryKey::DeleteValue(const std::u16string& name) const {
  if (!handle_) return ERROR_INVALID_PARAMETER;
  return RegDeleteValueW(AsKey(handle_.get()), AsWide(name));
}

std::vector<std::u16string> RegistryKey::SubKeyNames(int32_t* status) const {
  std::vector<std::u16string> names;
  if (!handle_) {
    SetStatus(status, ERROR_INVALID_PARAMETER);
    return names;
  }
  DWORD count = 0;
  DWORD longest = 0;
  const LONG info =
      RegQueryInfoKeyW(AsKey(handle_.get()), nullptr, nullptr, nullptr, &count, &longest, nullptr,
                       nullptr, nullptr, nullptr, nullptr, nullptr);
  if (info != ERROR_SUCCESS) {
    SetStatus(status, info);
    return names;
  }
  SetStatus(status, ERROR_SUCCESS);
  std::wstring buffer(longest + 1, L'\0');
  for (DWORD index = 0;; ++index) {
    DWORD length = static_cast<DWORD>(buffer.size());
    const LONG result = RegEnumKeyExW(AsKey(handle_.get()), index, buffer.data(), &length,
                                      nullptr, nullptr, nullptr, nullptr);
    if (result == ERROR_MORE_DATA) {
      buffer.resize(buffer.size() * 2);
      --index;
      continue;
    }
    if (result != ERROR_SUCCESS) {
      if (result != ERROR_NO_MORE_ITEMS) SetStatus(status, result);
      break;
    }
    names.push_back(FromWide(buffer.data(), length));
  }
  return names;
}

}  // namespace platform
