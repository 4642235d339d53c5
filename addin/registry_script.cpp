/*
 * Applies a parsed registration script to the registry and removes it again. Each root is mapped
 * by a BaseOf function (SystemBase by default) to a key and path. Register and Unregister then
 * walk its keys depth first, carrying a path text for error messages. A key's removal mode decides
 * what happens to it: Delete removes it on registering, ForceRemove replaces it, and on
 * unregistering only NoRemove keys are kept and cleaned value by value. Every Win32 failure
 * becomes a ComError naming the key.
 */
#include "addin/registry_script.h"

#include <cstdint>
#include <utility>

#include "engine/core/outlook/com_error.h"
#include "engine/core/text_case.h"
#include "platform/registry.h"
#include "platform/unique_handle.h"
#include "platform/utf.h"

namespace mirelo::addin {
namespace {

using Key = platform::UniqueHandle<platform::RegistryKeyTraits>;
using platform::RegistryScriptKey;
using platform::RegistryScriptRoot;
using platform::RegistryScriptValue;

// On Windows wchar_t and char16_t are both 16-bit UTF-16 units, so the buffer is passed without
// conversion.
const wchar_t* Wide(const std::u16string& text) {
  return reinterpret_cast<const wchar_t*>(text.c_str());
}

[[noreturn]] void Failed(LSTATUS status, const std::u16string& what, const std::u16string& key) {
  // The Win32 status becomes an HRESULT; e.g. a denied write gives "The key HKCR\Foo cannot be
  // written".
  throw outlook::ComError(HRESULT_FROM_WIN32(static_cast<DWORD>(status)),
                          u"The key " + key + u" cannot be " + what);
}

void DeleteTree(HKEY parent, const std::u16string& name, const std::u16string& path) {
  const LSTATUS status = RegDeleteTreeW(parent, Wide(name));
  // A key already gone counts as removed.
  if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) Failed(status, u"removed", path);
}

void Register(HKEY parent, const RegistryScriptKey& key, const std::u16string& parentPath) {
  const std::u16string path = parentPath + u"\\" + key.name;
  if (key.removal == RegistryScriptKey::Removal::Delete ||
      key.removal == RegistryScriptKey::Removal::ForceRemove) {
    // Delete and ForceRemove both clear the old tree first; a Delete key ends there, so it is
    // never created.
    DeleteTree(parent, key.name, path);
    if (key.removal == RegistryScriptKey::Removal::Delete) return;
  }
  Key opened;
  // Creating opens the key when it exists, so Normal and NoRemove keys keep values the script does
  // not name.
  LSTATUS status = RegCreateKeyExW(parent, Wide(key.name), 0, nullptr, 0, KEY_READ | KEY_WRITE,
                                   nullptr, opened.Put(), nullptr);
  if (status != ERROR_SUCCESS) Failed(status, u"written", path);
  for (const auto& value : key.values) {
    if (value.type == RegistryScriptValue::Type::Number) {
      // A number is stored as REG_DWORD from the value's own bytes.
      status = RegSetValueExW(opened.Get(), Wide(value.name), 0, REG_DWORD,
                              reinterpret_cast<const BYTE*>(&value.number), sizeof value.number);
    } else {
      status = RegSetValueExW(opened.Get(), Wide(value.name), 0, REG_SZ,
                              reinterpret_cast<const BYTE*>(value.text.c_str()),
                              static_cast<DWORD>((value.text.size() + 1) * sizeof(char16_t)));
    }
    if (status != ERROR_SUCCESS) Failed(status, u"written", path);
  }
  // Sub-keys are written below the key just opened, so a parent always exists before its children.
  for (const auto& child : key.keys) Register(opened.Get(), child, path);
}

void Unregister(HKEY parent, const RegistryScriptKey& key, const std::u16string& parentPath) {
  const std::u16string path = parentPath + u"\\" + key.name;
  switch (key.removal) {
    // A Delete key was removed and never created by registering, so nothing is left to undo.
    case RegistryScriptKey::Removal::Delete: return;
    case RegistryScriptKey::Removal::Normal:
    // Normal and ForceRemove keys go with their whole tree.
    case RegistryScriptKey::Removal::ForceRemove: DeleteTree(parent, key.name, path); return;
    case RegistryScriptKey::Removal::NoRemove: break;
  }
  // A NoRemove key stays; only what the script wrote inside it is removed.
  Key opened;
  const LSTATUS status =
      RegOpenKeyExW(parent, Wide(key.name), 0, KEY_READ | KEY_WRITE, opened.Put());
  // A NoRemove key that is already missing is no failure.
  if (status == ERROR_FILE_NOT_FOUND) return;
  if (status != ERROR_SUCCESS) Failed(status, u"opened", path);
  for (const auto& value : key.values) {
    // A value without a name is the key's default value, which is left in place.
    if (value.name.empty()) continue;
    const LSTATUS deleted = RegDeleteValueW(opened.Get(), Wide(value.name));
    if (deleted != ERROR_SUCCESS && deleted != ERROR_FILE_NOT_FOUND)
      Failed(deleted, u"changed", path);
  }
  // Sub-keys are handled by the same rules, below the opened key.
  for (const auto& child : key.keys) Unregister(opened.Get(), child, path);
}

Key OpenBase(const RegistryBase& base, bool create, const std::u16string& rootName) {
  Key opened;
  const LSTATUS status =
      create ? RegCreateKeyExW(base.key, Wide(base.path), 0, nullptr, 0, KEY_READ | KEY_WRITE,
                               nullptr, opened.Put(), nullptr)
             : RegOpenKeyExW(base.key, Wide(base.path), 0, KEY_READ | KEY_WRITE, opened.Put());
  // Only when opening, a missing base gives an empty key for the caller to skip; creating reports
  // every failure.
  if (status == ERROR_FILE_NOT_FOUND && !create) return {};
  if (status != ERROR_SUCCESS) Failed(status, u"opened", rootName);
  return opened;
}

}  // namespace

std::vector<RegistryScriptRoot> ParseRegistryScript(
    std::u16string_view script, const std::map<std::u16string, std::u16string>& replacements) {
  try {
    // The platform's parse error becomes a ComError with the same text.
    return platform::ParseRegistryScript(script, replacements);
  } catch (const platform::RegistryScriptError& error) {
    throw outlook::ComError(E_INVALIDARG, error.Text());
  }
}

RegistryBase SystemBase(std::u16string_view rootName) {
  // Root names match without regard to ASCII case, so "HKCR" and "hkcr" are one.
  const std::u16string name = AsciiLowerCase(rootName);
  if (name == u"hkcr" || name == u"hkey_classes_root") {
    // HKCR is written as the machine's classes, under HKLM.
    return {HKEY_LOCAL_MACHINE, u"Software\\Classes"};
  }
  if (name == u"hkcu" || name == u"hkey_current_user") return {HKEY_CURRENT_USER, u""};
  if (name == u"hklm" || name == u"hkey_local_machine") return {HKEY_LOCAL_MACHINE, u""};
  // Any other root name is refused before anything is written.
  throw outlook::ComError(E_INVALIDARG, u"The registration script names an unknown root key " +
                                            std::u16string(rootName));
}

void RegisterScript(const std::vector<RegistryScriptRoot>& roots, BaseOf base) {
  for (const auto& root : roots) {
    // Bases are created when missing, so registration never finds a root absent.
    const Key opened = OpenBase(base(root.name), true, root.name);
    for (const auto& key : root.keys) Register(opened.Get(), key, root.name);
  }
}

void UnregisterScript(const std::vector<RegistryScriptRoot>& roots, BaseOf base) {
  for (const auto& root : roots) {
    const Key opened = OpenBase(base(root.name), false, root.name);
    // A base that does not exist holds nothing of the script, so the root is skipped.
    if (!opened) continue;
    for (const auto& key : root.keys) Unregister(opened.Get(), key, root.name);
  }
}

}  // namespace mirelo::addin
