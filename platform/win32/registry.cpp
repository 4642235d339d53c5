/*
 * Implements RegistryKey over the Win32 registry API. Keys are opened or created under
 * HKEY_CURRENT_USER or HKEY_LOCAL_MACHINE, or below an open key, and RegistryKeyTraits closes them
 * when their owner goes. Every read goes through ReadRaw, which checks the value's type and
 * fetches its raw bytes for the typed readers to decode, and every write goes through WriteRaw.
 * Failures come back as std::error_code in the system category with Win32 error numbers; an empty
 * key gives RegistryError::kInvalidParameter without calling the API.
 */
#include <windows.h>

#include <cstring>

#include "platform/registry.h"
#include "platform/utf.h"

namespace platform {
namespace {

// The owner's handle type must be HKEY so that key_.Get() and key_.Put() pass straight to the API.
static_assert(std::is_same_v<RegistryKeyTraits::Type, HKEY>);

HKEY RootKey(RegistryRoot root) {
  // Any root other than CurrentUser maps to HKEY_LOCAL_MACHINE.
  return root == RegistryRoot::CurrentUser ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
}

// Registry functions return their error number instead of setting the last error, so the number is
// wrapped directly.
std::error_code Win32Error(LONG result) {
  return {static_cast<int>(result), std::system_category()};
}

// Any type at all, for ReadBytes.
constexpr DWORD kAnyType = ~DWORD{0};

// Reads a value of the given type whole; the size is asked first, and asked again
// when the value grew in between.
std::optional<std::string> ReadRaw(HKEY key, const std::u16string& name, DWORD wantedType,
                                   std::error_code& error) {
  if (!key) {
    error = RegistryError::kInvalidParameter;
    return std::nullopt;
  }
  // Starts as ERROR_MORE_DATA so that four lost races report that the value kept growing.
  LONG result = ERROR_MORE_DATA;
  // Each attempt asks for the size and then reads. A value that grows between the two calls gives
  // ERROR_MORE_DATA and another attempt, with at most four in all.
  for (int attempt = 0; attempt < 4; ++attempt) {
    DWORD type = 0;
    DWORD size = 0;
    result = RegQueryValueExW(key, AsWide(name), nullptr, &type, nullptr, &size);
    if (result != ERROR_SUCCESS) break;
    // REG_EXPAND_SZ counts as a string; its variable references are not expanded.
    if (wantedType != kAnyType && type != wantedType &&
        !(wantedType == REG_SZ && type == REG_EXPAND_SZ)) {
      result = ERROR_UNSUPPORTED_TYPE;
      break;
    }
    // A zero size gives an empty buffer, so a value with no data reads as empty bytes.
    std::string bytes(size, '\0');
    result = RegQueryValueExW(key, AsWide(name), nullptr, &type,
                              reinterpret_cast<BYTE*>(bytes.data()), &size);
    if (result == ERROR_MORE_DATA) continue;
    if (result != ERROR_SUCCESS) break;
    error.clear();
    // The second call reports the bytes it actually wrote, which may be fewer than the size first
    // reported.
    bytes.resize(size);
    return bytes;
  }
  error = Win32Error(result);
  return std::nullopt;
}

std::error_code WriteRaw(HKEY key, const std::u16string& name, DWORD type, const void* data,
                         size_t size) {
  if (!key) return RegistryError::kInvalidParameter;
  // The caller gives the length in bytes, terminator included for strings; it is narrowed to the
  // API's DWORD.
  const LONG result = RegSetValueExW(key, AsWide(name), 0, type, static_cast<const BYTE*>(data),
                                     static_cast<DWORD>(size));
  return result == ERROR_SUCCESS ? std::error_code() : Win32Error(result);
}

}  // namespace

// Win32 errors share the standard system category, so these codes compare equal to those from
// std::system_error.
const std::error_category& Win32Category() { return std::system_category(); }

// Each RegistryError value becomes its own number in that category.
std::error_code make_error_code(RegistryError error) {
  return {static_cast<int>(error), Win32Category()};
}

void RegistryKeyTraits::Close(Type key) noexcept { RegCloseKey(key); }

// Opens the key if it exists, or creates it together with any missing keys on the path; key_.Put()
// receives the handle.
RegistryKey RegistryKey::Create(RegistryRoot root, const std::u16string& path, uint32_t access,
                                std::error_code& error) {
  RegistryKey key;
  const LONG result =
      RegCreateKeyExW(RootKey(root), AsWide(path), 0, nullptr, REG_OPTION_NON_VOLATILE, access,
                      nullptr, key.key_.Put(), nullptr);
  if (result != ERROR_SUCCESS) {
    error = Win32Error(result);
    // On failure an empty key is returned, and later calls on it fail with kInvalidParameter.
    return {};
  }
  error.clear();
  return key;
}

RegistryKey RegistryKey::Open(RegistryRoot root, const std::u16string& path, uint32_t access,
                              std::error_code& error) {
  RegistryKey key;
  // Unlike Create, a missing key is a failure here.
  const LONG result = RegOpenKeyExW(RootKey(root), AsWide(path), 0, access, key.key_.Put());
  if (result != ERROR_SUCCESS) {
    error = Win32Error(result);
    return {};
  }
  error.clear();
  return key;
}

RegistryKey RegistryKey::OpenSubKey(const std::u16string& path, uint32_t access,
                                    std::error_code& error) const {
  if (!key_) {
    error = RegistryError::kInvalidParameter;
    return {};
  }
  RegistryKey key;
  const LONG result = RegOpenKeyExW(key_.Get(), AsWide(path), 0, access, key.key_.Put());
  if (result != ERROR_SUCCESS) {
    error = Win32Error(result);
    return {};
  }
  error.clear();
  return key;
}

std::optional<std::u16string> RegistryKey::ReadString(const std::u16string& name,
                                                      std::error_code& error) const {
  auto raw = ReadRaw(key_.Get(), name, REG_SZ, error);
  if (!raw) return std::nullopt;
  // The size is in bytes and an odd trailing byte is dropped, so 11 bytes give five characters.
  std::u16string text(raw->size() / sizeof(char16_t), u'\0');
  std::memcpy(text.data(), raw->data(), text.size() * sizeof(char16_t));
  // Stored strings may or may not carry their terminator.
  while (!text.empty() && text.back() == u'\0') text.pop_back();
  return text;
}

std::optional<uint32_t> RegistryKey::ReadDword(const std::u16string& name,
                                               std::error_code& error) const {
  auto raw = ReadRaw(key_.Get(), name, REG_DWORD, error);
  if (!raw) return std::nullopt;
  // A REG_DWORD must hold exactly four bytes; any other size gives kInvalidData.
  if (raw->size() != sizeof(uint32_t)) {
    error = RegistryError::kInvalidData;
    return std::nullopt;
  }
  uint32_t value = 0;
  std::copy(raw->begin(), raw->end(), reinterpret_cast<char*>(&value));
  return value;
}

std::optional<std::string> RegistryKey::ReadBinary(const std::u16string& name,
                                                   std::error_code& error) const {
  return ReadRaw(key_.Get(), name, REG_BINARY, error);
}

std::optional<std::string> RegistryKey::ReadBytes(const std::u16string& name,
                                                  std::error_code& error) const {
  return ReadRaw(key_.Get(), name, kAnyType, error);
}

std::error_code RegistryKey::WriteString(const std::u16string& name,
                                         const std::u16string& value) const {
  // The terminator is written too: "ab" stores (2 + 1) * 2 = 6 bytes.
  return WriteRaw(key_.Get(), name, REG_SZ, value.c_str(), (value.size() + 1) * sizeof(char16_t));
}

std::error_code RegistryKey::WriteDword(const std::u16string& name, uint32_t value) const {
  return WriteRaw(key_.Get(), name, REG_DWORD, &value, sizeof value);
}

std::error_code RegistryKey::WriteBinary(const std::u16string& name,
                                         const std::string& bytes) const {
  return WriteRaw(key_.Get(), name, REG_BINARY, bytes.data(), bytes.size());
}

std::error_code RegistryKey::DeleteValue(const std::u16string& name) const {
  if (!key_) return RegistryError::kInvalidParameter;
  const LONG result = RegDeleteValueW(key_.Get(), AsWide(name));
  return result == ERROR_SUCCESS ? std::error_code() : Win32Error(result);
}

std::vector<std::u16string> RegistryKey::SubKeyNames(std::error_code& error) const {
  std::vector<std::u16string> names;
  if (!key_) {
    error = RegistryError::kInvalidParameter;
    return names;
  }
  DWORD count = 0;
  DWORD longest = 0;
  // Asks for the length of the longest subkey name, terminator excluded, so the buffer can be
  // sized once.
  const LONG info = RegQueryInfoKeyW(key_.Get(), nullptr, nullptr, nullptr, &count, &longest,
                                     nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  if (info != ERROR_SUCCESS) {
    error = Win32Error(info);
    return names;
  }
  error.clear();
  // One more character makes room for the terminator.
  std::wstring buffer(longest + 1, L'\0');
  for (DWORD index = 0;; ++index) {
    // The length goes both ways: the capacity on entry, and the name length without the terminator
    // on return.
    DWORD length = static_cast<DWORD>(buffer.size());
    const LONG result = RegEnumKeyExW(key_.Get(), index, buffer.data(), &length, nullptr, nullptr,
                                      nullptr, nullptr);
    // A name that grew since the query doubles the buffer, and the same index is tried again; the
    // decrement undoes the loop's increment.
    if (result == ERROR_MORE_DATA) {
      buffer.resize(buffer.size() * 2);
      --index;
      continue;
    }
    if (result != ERROR_SUCCESS) {
      // ERROR_NO_MORE_ITEMS ends the list normally and leaves the error clear; any other failure
      // keeps the names read so far.
      if (result != ERROR_NO_MORE_ITEMS) error = Win32Error(result);
      break;
    }
    names.push_back(FromWide(buffer.data(), length));
  }
  return names;
}

}  // namespace platform
