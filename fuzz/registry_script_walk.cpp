/*
 * Parses the input with a MODULE replacement full of quotes, backslashes, braces, "=" and "%". A
 * script the parser rejects must give a reason. A script it accepts must pass KeyFault on every
 * key. It is then written back out by Quoted, ValueText and WriteKey and parsed again with no
 * replacements, and it must give equal roots.
 */
#include "fuzz/registry_script_walk.h"

#include <map>
#include <vector>

#include "platform/registry_script.h"
#include "platform/utf.h"

namespace mirelo::fuzz {
namespace {

using platform::RegistryScriptKey;
using platform::RegistryScriptRoot;
using platform::RegistryScriptValue;

// A quoted text that reads back as `text`: quotes doubled, and "%" as "%%" so that no
// replacement happens on the second reading.
std::u16string Quoted(const std::u16string& text) {
  std::u16string quoted = u"'";
  for (const char16_t c : text) {
    // For example, it's 50% becomes 'it''s 50%%'.
    if (c == u'\'') quoted += u"'";
    if (c == u'%') quoted += u"%";
    quoted += c;
  }
  return quoted + u"'";
}

std::u16string ValueText(const RegistryScriptValue& value) {
  if (value.type == RegistryScriptValue::Type::Number) {
    // A number is written as "d" followed by its decimal digits; every other value is written as a
    // quoted "s" text.
    return u"d " + platform::FromUtf8(std::to_string(value.number));
  }
  return u"s " + Quoted(value.text);
}

void WriteKey(const RegistryScriptKey& key, std::u16string& out) {
  switch (key.removal) {
    case RegistryScriptKey::Removal::Normal: break;
    case RegistryScriptKey::Removal::NoRemove: out += u"NoRemove "; break;
    case RegistryScriptKey::Removal::ForceRemove: out += u"ForceRemove "; break;
    case RegistryScriptKey::Removal::Delete: out += u"Delete "; break;
  }
  out += Quoted(key.name);
  auto value = key.values.begin();
  // KeyFault has already passed, so only the first value can be unnamed; it is written after "="
  // on the key's own line.
  if (value != key.values.end() && value->name.empty()) {
    out += u" = " + ValueText(*value);
    ++value;
  }
  out += u"\n{\n";
  for (; value != key.values.end(); ++value) {
    out += u"val " + Quoted(value->name) + u" = " + ValueText(*value) + u"\n";
  }
  // Child keys are written recursively inside the parent's braces.
  for (const auto& child : key.keys) WriteKey(child, out);
  out += u"}\n";
}

std::u16string Written(const std::vector<RegistryScriptRoot>& roots) {
  std::u16string out;
  for (const auto& root : roots) {
    // Root names are written unquoted.
    out += root.name + u"\n{\n";
    for (const auto& key : root.keys) WriteKey(key, out);
    out += u"}\n";
  }
  return out;
}

std::string KeyFault(const RegistryScriptKey& key, int depth) {
  // Top-level keys start at depth 1, so a chain of kRegistryScriptMaxDepth keys is still allowed.
  if (depth > platform::kRegistryScriptMaxDepth) return "a key nested deeper than the limit";
  if (key.name.empty()) return "a key without a name";
  if (key.name.find(u'\\') != std::u16string::npos) return "a key name with a backslash";
  for (size_t i = 0; i < key.values.size(); ++i) {
    // Only the value right after the key's name is its default value.
    if (i > 0 && key.values[i].name.empty()) return "a second default value";
  }
  for (const auto& child : key.keys) {
    const std::string fault = KeyFault(child, depth + 1);
    if (!fault.empty()) return fault;
  }
  return "";
}

}  // namespace

std::string RegistryScriptWalkFault(std::string_view bytes) {
  const std::map<std::u16string, std::u16string> replacements = {
      {u"MODULE", u"C:\\O'Brien\\{x} = s '%y%' }\\Mirelo.dll"}};
  std::vector<RegistryScriptRoot> roots;
  try {
    roots = platform::ParseRegistryScript(platform::FromUtf8(bytes), replacements);
  } catch (const platform::RegistryScriptError& error) {
    if (error.Text().empty()) return "a refusal without a reason";
    return "";
  }
  for (const auto& root : roots) {
    for (const auto& key : root.keys) {
      const std::string fault = KeyFault(key, 1);
      if (!fault.empty()) return fault;
    }
  }
  std::vector<RegistryScriptRoot> again;
  try {
    // The second read has no replacements; the "%%" written by Quoted keeps any "%" from being
    // looked up.
    again = platform::ParseRegistryScript(Written(roots), {});
  } catch (const platform::RegistryScriptError& error) {
    return "the script written out again is refused: " + platform::ToUtf8(error.Text());
  }
  if (again != roots) return "the script written out again reads differently";
  return "";
}

}  // namespace mirelo::fuzz
