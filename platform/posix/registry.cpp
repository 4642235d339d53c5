// The native build's registry: a tree of keys held in memory for the life of the
// process. Key names compare without regard to ASCII case, as Windows does.
#include <algorithm>
#include <map>
#include <mutex>
#include <variant>

#include "platform/registry.h"
#include "platform/registry_memory.h"

namespace platform {
namespace {

struct CaseInsensitiveLess {
  static char16_t Fold(char16_t c) { return (c >= u'a' && c <= u'z') ? c - u'a' + u'A' : c; }
  bool operator()(const std::u16string& a, const std::u16string& b) const {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char16_t x, char16_t y) { return Fold(x) < Fold(y); });
  }
};

using Value = std::variant<std::u16string, uint32_t, std::string>;

struct Node {
  std::map<std::u16string, std::shared_ptr<Node>, CaseInsensitiveLess> children;
  std::map<std::u16string, Value, CaseInsensitiveLess> values;
};

struct Registry {
  std::mutex mutex;
  std::shared_ptr<Node> currentUser = std::make_shared<Node>();
  std::shared_ptr<Node> localMachine = std::make_shared<Node>();
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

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

void SetStatus(int32_t* status, int32_t value) {
  if (status) *status = value;
}

Node* NodeOf(void* handle) { return static_cast<Node*>(handle); }

template <typename T>
std::optional<T> ReadAs(void* handle, const std::u16string& name, int32_t* status) {
  if (!handle) {
    SetStatus(status, kRegistryInvalidParameter);
    return std::nullopt;
  }
  std::lock_guard lock(TheRegistry().mutex);
  const auto& values = NodeOf(handle)->values;
  auto it = values.find(name);
  if (it == values.end()) {
    SetStatus(status, kRegistryFileNotFound);
    return std::nullopt;
  }
  if (const T* value = std::get_if<T>(&it->second)) {
    SetStatus(status, kRegistrySuccess);
    return *value;
  }
  SetStatus(status, kRegistryUnsupportedType);
  return std::nullopt;
}

int32_t WriteValue(void* handle, const std::u16string& name, Value value) {
  if (!handle) return kRegistryInvalidParameter;
  std::lock_guard lock(TheRegistry().mutex);
  NodeOf(handle)->values[name] = std::move(value);
  return kRegistrySuccess;
}

}  // namespace

RegistryKey RegistryKey::Create(RegistryRoot root, const std::u16string& path, uint32_t,
                                int32_t* status) {
  auto& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  auto base = root == RegistryRoot::CurrentUser ? registry.currentUser : registry.localMachine;
  SetStatus(status, kRegistrySuccess);
  return RegistryKey(Walk(base, path, true));
}

RegistryKey RegistryKey::Open(RegistryRoot root, const std::u16string& path, uint32_t,
                              int32_t* status) {
  auto& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  auto base = root == RegistryRoot::CurrentUser ? registry.currentUser : registry.localMachine;
  auto node = Walk(base, path, false);
  SetStatus(status, node ? kRegistrySuccess : kRegistryFileNotFound);
  return node ? RegistryKey(node) : RegistryKey();
}

RegistryKey RegistryKey::OpenSubKey(const std::u16string& path, uint32_t, int32_t* status) const {
  if (!handle_) {
    SetStatus(status, kRegistryInvalidParameter);
    return {};
  }
  std::lock_guard lock(TheRegistry().mutex);
  // The handle is a Node kept alive by the aliasing shared_ptr below.
  auto self = std::static_pointer_cast<Node>(handle_);
  auto node = Walk(self, path, false);
  SetStatus(status, node ? kRegistrySuccess : kRegistryFileNotFound);
  return node ? RegistryKey(node) : RegistryKey();
}

std::optional<std::u16string> RegistryKey::ReadString(const std::u16string& name,
                                                      int32_t* status) const {
  return ReadAs<std::u16string>(handle_.get(), name, status);
}

std::optional<uint32_t> RegistryKey::ReadDword(const std::u16string& name, int32_t* status) const {
  return ReadAs<uint32_t>(handle_.get(), name, status);
}

std::optional<std::string> RegistryKey::ReadBinary(const std::u16string& name,
                                                   int32_t* status) const {
  return ReadAs<std::string>(handle_.get(), name, status);
}

int32_t RegistryKey::WriteString(const std::u16string& name, const std::u16string& value) const {
  return WriteValue(handle_.get(), name, value);
}

int32_t RegistryKey::WriteDword(const std::u16string& name, uint32_t value) const {
  return WriteValue(handle_.get(), name, value);
}

int32_t RegistryKey::WriteBinary(const std::u16string& name, const std::string& bytes) const {
  return WriteValue(handle_.get(), name, bytes);
}

int32_t RegistryKey::DeleteValue(const std::u16string& name) const {
  if (!handle_) return kRegistryInvalidParameter;
  std::lock_guard lock(TheRegistry().mutex);
  return NodeOf(handle_.get())->values.erase(name) ? kRegistrySuccess : kRegistryFileNotFound;
}

std::vector<std::u16string> RegistryKey::SubKeyNames(int32_t* status) const {
  std::vector<std::u16string> names;
  SetStatus(status, handle_ ? kRegistrySuccess : kRegistryInvalidParameter);
  if (!handle_) return names;
  std::lock_guard lock(TheRegistry().mutex);
  for (const auto& [name, child] : NodeOf(handle_.get())->children) names.push_back(name);
  return names;
}

namespace registry_memory {

void Clear() {
  auto& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  registry.currentUser = std::make_shared<Node>();
  registry.localMachine = std::make_shared<Node>();
}

}  // namespace registry_memory
}  // namespace platform
