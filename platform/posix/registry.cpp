// The native build's registry: a tree of keys held in memory for the life of the
// process. Key names compare without regard to ASCII case, as Windows does.
#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <variant>

#include "platform/little_endian.h"
#include "platform/registry.h"
#include "platform/registry_memory.h"

namespace platform {
namespace {

// Orders names by comparing ASCII letters as upper case, so "Software" and "SOFTWARE" are one key;
// other code units compare as they are.
struct CaseInsensitiveLess {
  static char16_t Fold(char16_t c) { return (c >= u'a' && c <= u'z') ? c - u'a' + u'A' : c; }
  // Two names are the same key when neither orders before the other.
  bool operator()(const std::u16string& a, const std::u16string& b) const {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char16_t x, char16_t y) { return Fold(x) < Fold(y); });
  }
};

using Value = std::variant<std::u16string, uint32_t, std::string>;

struct Node {
  // Children are shared so that an open key can keep a node alive after Clear has dropped its
  // tree.
  std::map<std::u16string, std::shared_ptr<Node>, CaseInsensitiveLess> children;
  // Which alternative a value holds decides which Read call finds it; no conversion is made.
  std::map<std::u16string, Value, CaseInsensitiveLess> values;
};

struct Registry {
  // One mutex guards both trees and every node's maps; each method that touches a node holds it
  // for that access.
  std::mutex mutex;
  std::shared_ptr<Node> currentUser = std::make_shared<Node>();
  std::shared_ptr<Node> localMachine = std::make_shared<Node>();
};

// Built on first use and kept for the life of the process.
Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

// The messages of the few Win32 codes this registry reports, so that a native log
// reads as a Windows one; errno's texts for the same numbers would mislead.
class Win32ErrorCategory : public std::error_category {
 public:
  const char* name() const noexcept override { return "win32"; }
  std::string message(int code) const override {
    switch (static_cast<RegistryError>(code)) {
      case RegistryError::kFileNotFound: return "The system cannot find the file specified.";
      case RegistryError::kAccessDenied: return "Access is denied.";
      case RegistryError::kInvalidData: return "The data is invalid.";
      case RegistryError::kInvalidParameter: return "The parameter is incorrect.";
      case RegistryError::kMoreData: return "More data is available.";
      case RegistryError::kUnsupportedType: return "Data of this type is not supported.";
    }
    // Codes outside the six named fall back to a text with the number.
    return "Win32 error " + std::to_string(code);
  }
};

// Backslashes separate parts and empty parts are dropped, so a doubled or trailing backslash
// changes nothing, and an empty path gives no parts.
std::vector<std::u16string> SplitPath(const std::u16string& path) {
  std::vector<std::u16string> parts;
  std::u16string part;
  for (char16_t c : path) {
    if (c == u'\\') {
      if (!part.empty()) parts.push_back(std::move(part));
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) parts.push_back(std::move(part));
  return parts;
}

// With create, each missing key on the path is made; without, the first missing one yields null.
// An empty path yields `node` itself. Callers hold the registry mutex.
std::shared_ptr<Node> Walk(std::shared_ptr<Node> node, const std::u16string& path, bool create) {
  for (const auto& part : SplitPath(path)) {
    auto it = node->children.find(part);
    if (it == node->children.end()) {
      if (!create) return nullptr;
      it = node->children.emplace(part, std::make_shared<Node>()).first;
    }
    node = it->second;
  }
  return node;
}

}  // namespace

// What an open key holds, as the kernel's handle table does on Windows: the node
// stays alive while the key is open, even when Clear() has detached it.
struct MemoryKey {
  std::shared_ptr<Node> node;
};

namespace {

// A new handle for the owner to close; the raw pointer only crosses into it.
MemoryKey* NewKey(std::shared_ptr<Node> node) {
  // The released pointer is owned by the RegistryKey built from it; RegistryKeyTraits::Close
  // deletes it.
  return std::make_unique<MemoryKey>(MemoryKey{std::move(node)}).release();
}

template <typename T>
std::optional<T> ReadAs(MemoryKey* key, const std::u16string& name, std::error_code& error) {
  if (!key) {
    error = RegistryError::kInvalidParameter;
    return std::nullopt;
  }
  std::lock_guard lock(TheRegistry().mutex);
  const auto& values = key->node->values;
  auto it = values.find(name);
  if (it == values.end()) {
    error = RegistryError::kFileNotFound;
    return std::nullopt;
  }
  // A value of another type is not converted: ReadDword on a string value gives kUnsupportedType.
  if (const T* value = std::get_if<T>(&it->second)) {
    error.clear();
    return *value;
  }
  error = RegistryError::kUnsupportedType;
  return std::nullopt;
}

std::error_code WriteValue(MemoryKey* key, const std::u16string& name, Value value) {
  if (!key) return RegistryError::kInvalidParameter;
  std::lock_guard lock(TheRegistry().mutex);
  // Overwrites any value of the same name, whatever type it held.
  key->node->values[name] = std::move(value);
  return {};
}

}  // namespace

const std::error_category& Win32Category() {
  static const Win32ErrorCategory category;
  return category;
}

// Used when a RegistryError is stored into a std::error_code, as the assignments in this file do,
// so messages come from Win32Category.
std::error_code make_error_code(RegistryError error) {
  return {static_cast<int>(error), Win32Category()};
}

// The unique_ptr takes the MemoryKey and deletes it when the statement ends.
void RegistryKeyTraits::Close(Type key) noexcept { std::unique_ptr<MemoryKey> closed(key); }

// The access mask is ignored.
RegistryKey RegistryKey::Create(RegistryRoot root, const std::u16string& path, uint32_t,
                                std::error_code& error) {
  auto& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  auto base = root == RegistryRoot::CurrentUser ? registry.currentUser : registry.localMachine;
  // Walk with create never yields null, so Create always succeeds.
  error.clear();
  return RegistryKey(NewKey(Walk(base, path, true)));
}

RegistryKey RegistryKey::Open(RegistryRoot root, const std::u16string& path, uint32_t,
                              std::error_code& error) {
  auto& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  auto base = root == RegistryRoot::CurrentUser ? registry.currentUser : registry.localMachine;
  // Open makes nothing: a missing key on the path gives kFileNotFound and an unopened key.
  auto node = Walk(base, path, false);
  if (!node) {
    error = RegistryError::kFileNotFound;
    return {};
  }
  error.clear();
  return RegistryKey(NewKey(std::move(node)));
}

RegistryKey RegistryKey::OpenSubKey(const std::u16string& path, uint32_t,
                                    std::error_code& error) const {
  if (!key_) {
    error = RegistryError::kInvalidParameter;
    return {};
  }
  std::lock_guard lock(TheRegistry().mutex);
  // The path is taken from this key's own node, which may belong to a tree Clear has already
  // dropped.
  auto node = Walk(key_.Get()->node, path, false);
  if (!node) {
    error = RegistryError::kFileNotFound;
    return {};
  }
  error.clear();
  return RegistryKey(NewKey(std::move(node)));
}

std::optional<std::u16string> RegistryKey::ReadString(const std::u16string& name,
                                                      std::error_code& error) const {
  return ReadAs<std::u16string>(key_.Get(), name, error);
}

std::optional<uint32_t> RegistryKey::ReadDword(const std::u16string& name,
                                               std::error_code& error) const {
  return ReadAs<uint32_t>(key_.Get(), name, error);
}

std::optional<std::string> RegistryKey::ReadBinary(const std::u16string& name,
                                                   std::error_code& error) const {
  return ReadAs<std::string>(key_.Get(), name, error);
}

std::optional<std::string> RegistryKey::ReadBytes(const std::u16string& name,
                                                  std::error_code& error) const {
  // Each stored type is tried in turn, so error ends up from the last ReadAs that ran; a missing
  // name gives kFileNotFound.
  if (auto text = ReadAs<std::u16string>(key_.Get(), name, error)) {
    // As Windows keeps a string that WriteString stored: UTF-16LE and its terminator.
    std::string bytes;
    // "A" gives four bytes: the unit and the terminator, two bytes each.
    for (char16_t unit : *text + u'\0') PutUint16(bytes, static_cast<uint16_t>(unit));
    return bytes;
  }
  if (auto number = ReadAs<uint32_t>(key_.Get(), name, error)) {
    std::string bytes;
    // A DWORD comes out as four bytes through PutInt32.
    PutInt32(bytes, static_cast<int32_t>(*number));
    return bytes;
  }
  return ReadAs<std::string>(key_.Get(), name, error);
}

std::error_code RegistryKey::WriteString(const std::u16string& name,
                                         const std::u16string& value) const {
  return WriteValue(key_.Get(), name, value);
}

std::error_code RegistryKey::WriteDword(const std::u16string& name, uint32_t value) const {
  return WriteValue(key_.Get(), name, value);
}

std::error_code RegistryKey::WriteBinary(const std::u16string& name,
                                         const std::string& bytes) const {
  return WriteValue(key_.Get(), name, bytes);
}

std::error_code RegistryKey::DeleteValue(const std::u16string& name) const {
  if (!key_) return RegistryError::kInvalidParameter;
  std::lock_guard lock(TheRegistry().mutex);
  // erase answers the count removed; zero means there was no such value.
  if (!key_.Get()->node->values.erase(name)) return RegistryError::kFileNotFound;
  return {};
}

std::vector<std::u16string> RegistryKey::SubKeyNames(std::error_code& error) const {
  std::vector<std::u16string> names;
  if (!key_) {
    error = RegistryError::kInvalidParameter;
    return names;
  }
  error.clear();
  std::lock_guard lock(TheRegistry().mutex);
  // Names come in the case-insensitive order, spelled as when first created.
  for (const auto& [name, child] : key_.Get()->node->children) names.push_back(name);
  return names;
}

namespace registry_memory {

// New empty roots: later Open and Create see an empty registry, while keys already open keep their
// detached nodes.
void Clear() {
  auto& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  registry.currentUser = std::make_shared<Node>();
  registry.localMachine = std::make_shared<Node>();
}

}  // namespace registry_memory
}  // namespace platform
