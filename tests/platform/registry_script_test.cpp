/*
 * Checks that a registration script parses into a tree of roots, keys and values. Replacement
 * markers are expanded only inside quoted texts, doubled quotes and percent signs are unescaped,
 * and each key keeps its removal flag. Nesting beyond the depth limit must be refused with an
 * error naming the line.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/registry_script.h"
#include "platform/utf.h"

// How a registration script is read: the tree the registrar writes from.
namespace {

using platform::ParseRegistryScript;
using platform::RegistryScriptKey;
using platform::RegistryScriptRoot;
using platform::RegistryScriptValue;

RegistryScriptValue Text(std::u16string name, std::u16string text) {
  return {std::move(name), RegistryScriptValue::Type::Text, std::move(text), 0};
}

RegistryScriptValue Number(std::u16string name, uint32_t number) {
  return {std::move(name), RegistryScriptValue::Type::Number, u"", number};
}

TEST(RegistryScript, ReadsKeysValuesAndRemovalsWithReplacementsInsideTheirTexts) {
  const std::u16string script =
      uR"(hkey_classes_root
{
  NoRemove CLSID
  {
    ForceRemove {0B5A0C53-1A5E-4F7C-9C1B-3A6F43A1D001} = s 'Connect %NAME%'
    {
      InprocServer32 = s '%MODULE%'
      {
        val ThreadingModel = s 'Apartment'
        val 'Flags' = d 0x2A
      }
      'it''s 100%% ours'
      Delete Old
    }
  }
}
HKCU { Software { } })";
  // A value that would end the text and open a block, were it pasted into the script.
  const std::u16string module = u"C:\\O'Brien\\{x} = s '%y%' }\\Mirelo.dll";

  // The module path keeps its quote, braces and percent signs literally in the default value, so a
  // replacement never changes the script's structure.
  RegistryScriptKey server{
      u"InprocServer32",
      RegistryScriptKey::Removal::Normal,
      {Text(u"", module), Text(u"ThreadingModel", u"Apartment"), Number(u"Flags", 42)},
      {}};
  // 'it''s 100%% ours' reads as one key name: the doubled quote gives one quote and %% gives one
  // percent sign, with no replacement looked up.
  RegistryScriptKey quoted{u"it's 100% ours", RegistryScriptKey::Removal::Normal, {}, {}};
  RegistryScriptKey old{u"Old", RegistryScriptKey::Removal::Delete, {}, {}};
  // %NAME% in the default value becomes Class, and the three children keep the script's order.
  RegistryScriptKey clsid{u"{0B5A0C53-1A5E-4F7C-9C1B-3A6F43A1D001}",
                          RegistryScriptKey::Removal::ForceRemove,
                          {Text(u"", u"Connect Class")},
                          {server, quoted, old}};
  const std::vector<RegistryScriptRoot> expected = {
      {u"hkey_classes_root", {{u"CLSID", RegistryScriptKey::Removal::NoRemove, {}, {clsid}}}},
      {u"HKCU", {{u"Software", RegistryScriptKey::Removal::Normal, {}, {}}}},
  };
  EXPECT_EQ(ParseRegistryScript(script, {{u"MODULE", module}, {u"NAME", u"Class"}}), expected);
}

std::u16string Nested(int depth) {
  std::u16string script = u"HKCU {\n";
  for (int i = 0; i < depth; ++i) script += u"K {\n";
  for (int i = 0; i < depth; ++i) script += u"}\n";
  return script + u"}\n";
}

TEST(RegistryScript, RefusesKeysNestedDeeperThanTheLimitWithoutRunningOutOfStack) {
  EXPECT_NO_THROW(ParseRegistryScript(Nested(platform::kRegistryScriptMaxDepth), {}));
  // Both depths must stop at the first key past the limit, which is why one expected line number
  // also serves 100000.
  for (const int depth : {platform::kRegistryScriptMaxDepth + 1, 100000}) {
    try {
      ParseRegistryScript(Nested(depth), {});
      ADD_FAILURE() << depth << " levels were read";
    } catch (const platform::RegistryScriptError& error) {
      EXPECT_EQ(platform::ToUtf8(error.Text()),
                "The registration script is invalid in line " +
                    std::to_string(platform::kRegistryScriptMaxDepth + 2) +
                    ": keys nested too deeply");
    }
  }
}

}  // namespace
