#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// Win32 status codes, which the native registry returns as well.
inline constexpr int32_t kRegistrySuccess = 0;
inline constexpr int32_t kRegistryFileNotFound = 2;
inline constexpr int32_t kRegistryAccessDenied = 5;
inline constexpr int32_t kRegistryInvalidData = 13;
inline constexpr int32_t kRegistryInvalidParameter = 87;
inline constexpr int32_t kRegistryMoreData = 234;
inline constexpr int32_t kRegistryUnsupportedType = 1630;

// Access rights as RegCreateKeyEx takes them.
inline constexpr uint32_t kKeyQueryValue = 0x0001;
inline constexpr uint32_t kKeySetValue = 0x0002;
inline constexpr uint32_t kKeyCreateSubKey = 0x0004;
inline constexpr uint32_t kKeyEnumerateSubKeys = 0x0008;
inline constexpr uint32_t kKeyRead = 0x20019;
inline constexpr uint32_t kKeyWrite = 0x20006;

enum class RegistryRoot { CurrentUser, LocalMachine };

// An open registry key. Closing happens when the last copy goes away.
// On Windows this is an HKEY; natively a node of an in-memory registry that tests
// fill through registry_memory.h.
class RegistryKey {
 public:
  RegistryKey() = default;

  // `path` is relative to the root, with backslashes ("Software\\Tavrin").
  static RegistryKey Create(RegistryRoot root, const std::u16string& path, uint32_t access,
                            int32_t* status = nullptr);
  static RegistryKey Open(RegistryRoot root, const std::u16string& path, uint32_t access,
                          int32_t* status = nullptr);
  RegistryKey OpenSubKey(const std::u16string& path, uint32_t access,
                         int32_t* status = nullptr) const;

  bool IsOpen() const { return handle_ != nullptr; }
  void Close() { handle_.reset(); }

  // A read that fails can say why: kRegistryFileNotFound for a missing value,
  // kRegistryUnsupportedType for a value of another type, or the system's error.
  std::optional<std::u16string> ReadString(const std::u16string& name,
                                           int32_t* status = nullptr) const;
  std::optional<uint32_t> ReadDword(const std::u16string& name, int32_t* status = nullptr) const;
  std::optional<std::string> ReadBinary(const std::u16string& name,
                                        int32_t* status = nullptr) const;

  int32_t WriteString(const std::u16string& name, const std::u16string& value) const;
  int32_t WriteDword(const std::u16string& name, uint32_t value) const;
  int32_t WriteBinary(const std::u16string& name, const std::string& bytes) const;
  int32_t DeleteValue(const std::u16string& name) const;

  // In the system's enumeration order. `status` is set when the enumeration stopped
  // for another reason than its end; the names read until then are returned.
  std::vector<std::u16string> SubKeyNames(int32_t* status = nullptr) const;

  // The platform's own handle (an HKEY on Windows), for code that needs it.
  void* NativeHandle() const { return handle_.get(); }

 private:
  explicit RegistryKey(std::shared_ptr<void> handle) : handle_(std::move(handle)) {}
  std::shared_ptr<void> handle_;
};

}  // namespace platform
