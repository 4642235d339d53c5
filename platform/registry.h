#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <system_error>
#include <type_traits>
#include <vector>

#include "platform/unique_handle.h"

#ifdef _WIN32
struct HKEY__;  // <windows.h>'s HKEY is HKEY__*; this header stays free of it
#endif

namespace platform {

// Why a registry call failed: the Win32 error codes. Windows reports them in
// std::system_category(); the native in-memory registry reports the same numbers in
// Win32Category(), which on Windows is std::system_category() itself. Callers compare
// with these names (`error == RegistryError::kFileNotFound`) and log error.value(),
// the number Windows' own tools show.
enum class RegistryError {
  kFileNotFound = 2,
  kAccessDenied = 5,
  kInvalidData = 13,
  kInvalidParameter = 87,
  kMoreData = 234,
  kUnsupportedType = 1630,
};

const std::error_category& Win32Category();
std::error_code make_error_code(RegistryError error);

// Access rights as RegCreateKeyEx takes them.
inline constexpr uint32_t kKeyQueryValue = 0x0001;
inline constexpr uint32_t kKeySetValue = 0x0002;
inline constexpr uint32_t kKeyCreateSubKey = 0x0004;
inline constexpr uint32_t kKeyEnumerateSubKeys = 0x0008;
inline constexpr uint32_t kKeyRead = 0x20019;
inline constexpr uint32_t kKeyWrite = 0x20006;

enum class RegistryRoot { CurrentUser, LocalMachine };

#ifndef _WIN32
struct MemoryKey;  // an open key of the in-memory registry (posix/registry.cpp)
#endif

struct RegistryKeyTraits {
#ifdef _WIN32
  using Type = HKEY__*;
#else
  using Type = MemoryKey*;
#endif
  static constexpr Type Empty() noexcept { return nullptr; }
  static void Close(Type key) noexcept;
};

// An open registry key, closed when its owner goes away. Only one owner holds it:
// code that needs the key for a while borrows it by reference, code that keeps it
// takes it by move. On Windows this is an HKEY; natively a key of an in-memory
// registry that tests fill through registry_memory.h.
//
// A call that fails reports why in a std::error_code: returned by the calls that
// give nothing else back, through the last parameter (cleared on success) by those
// that do.
class RegistryKey {
 public:
  RegistryKey() = default;

  // `path` is relative to the root, with backslashes ("Software\\Tavrin").
  static RegistryKey Create(RegistryRoot root, const std::u16string& path, uint32_t access,
                            std::error_code& error);
  static RegistryKey Open(RegistryRoot root, const std::u16string& path, uint32_t access,
                          std::error_code& error);
  RegistryKey OpenSubKey(const std::u16string& path, uint32_t access, std::error_code& error) const;

  bool IsOpen() const { return static_cast<bool>(key_); }
  void Close() { key_.Reset(); }

  // A read that fails is empty and says why: kFileNotFound for a missing value,
  // kUnsupportedType for a value of another type, or the system's error.
  std::optional<std::u16string> ReadString(const std::u16string& name,
                                           std::error_code& error) const;
  std::optional<uint32_t> ReadDword(const std::u16string& name, std::error_code& error) const;
  std::optional<std::string> ReadBinary(const std::u16string& name, std::error_code& error) const;
  // The stored bytes whatever the value's type, for the few settings that older
  // versions wrote with another type than REG_DWORD: a string as UTF-16 with its
  // terminator, a DWORD as four little-endian bytes.
  std::optional<std::string> ReadBytes(const std::u16string& name, std::error_code& error) const;

  std::error_code WriteString(const std::u16string& name, const std::u16string& value) const;
  std::error_code WriteDword(const std::u16string& name, uint32_t value) const;
  std::error_code WriteBinary(const std::u16string& name, const std::string& bytes) const;
  std::error_code DeleteValue(const std::u16string& name) const;

  // In the system's enumeration order. `error` is set when the enumeration stopped
  // for another reason than its end; the names read until then are returned.
  std::vector<std::u16string> SubKeyNames(std::error_code& error) const;

  // The platform's own handle (an HKEY on Windows), for code that needs it; the key
  // keeps owning it.
  RegistryKeyTraits::Type NativeHandle() const { return key_.Get(); }

 private:
  explicit RegistryKey(RegistryKeyTraits::Type key) : key_(key) {}
  UniqueHandle<RegistryKeyTraits> key_;
};

}  // namespace platform

template <>
struct std::is_error_code_enum<platform::RegistryError> : std::true_type {};
