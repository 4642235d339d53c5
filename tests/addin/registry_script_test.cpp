/*
 * Tests ParseRegistryScript, RegisterScript and UnregisterScript against
 * HKCU\Software\MireloScriptTest\Classes, which TestBase hands the registrar as the base for every
 * root key. The fixture deletes that tree before and after each test, so each one starts empty.
 * One test writes a script with %MODULE% replaced, checks every key and value, registers again
 * over a key that has grown, and unregisters twice. The other test checks that each broken script
 * fails to parse with its own message and leaves nothing written.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "addin/registry_script.h"
#include "engine/core/outlook/com_error.h"
#include "platform/utf.h"
#include "tests/addin/com_test_support.h"
#include "tests/addin/registry_dump.h"

// The registrar that applies the add-in's registration script, below a key of the
// test's own in place of HKEY_CLASSES_ROOT.
namespace {

using mirelo::addin::ParseRegistryScript;
using mirelo::addin::RegisterScript;
using mirelo::addin::UnregisterScript;

const wchar_t* kTestRoot = L"Software\\MireloScriptTest";

// Ignores the root key name it is given, so the script's HKCR lands below the test's key; an
// unknown root fails while parsing.
mirelo::addin::RegistryBase TestBase(std::u16string_view) {
  return {HKEY_CURRENT_USER, u"Software\\MireloScriptTest\\Classes"};
}

// An empty `below` gives the Classes key itself.
std::wstring Path(const std::wstring& below) {
  return std::wstring(kTestRoot) + L"\\Classes" + (below.empty() ? L"" : L"\\" + below);
}

bool KeyExists(const std::wstring& below) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, Path(below).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
    return false;
  }
  RegCloseKey(key);
  return true;
}

// Gives "(none)" when the value is missing or is not REG_SZ. `size` is in bytes and includes the
// terminator, which the resize drops.
std::wstring Text(const std::wstring& below, const wchar_t* name) {
  DWORD size = 0;
  if (RegGetValueW(HKEY_CURRENT_USER, Path(below).c_str(), name, RRF_RT_REG_SZ, nullptr, nullptr,
                   &size) != ERROR_SUCCESS) {
    return L"(none)";
  }
  std::wstring text(size / sizeof(wchar_t), L'\0');
  RegGetValueW(HKEY_CURRENT_USER, Path(below).c_str(), name, RRF_RT_REG_SZ, nullptr, text.data(),
               &size);
  text.resize(wcsnlen(text.c_str(), text.size()));
  return text;
}

void CreateKey(const std::wstring& below) {
  HKEY key = nullptr;
  // A fatal failure here ends only this helper, not the calling test.
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, Path(below).c_str(), 0, nullptr, 0, KEY_WRITE,
                            nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegCloseKey(key);
}

// Only parses the script, so none of these cases can write anything.
std::string FailureOf(std::u16string_view script,
                      const std::map<std::u16string, std::u16string>& replacements = {}) {
  return mirelo::test::FailureOf([&] { ParseRegistryScript(script, replacements); });
}

class RegistryScriptTest : public ::testing::Test {
 protected:
  void SetUp() override { RegDeleteTreeW(HKEY_CURRENT_USER, kTestRoot); }
  void TearDown() override { RegDeleteTreeW(HKEY_CURRENT_USER, kTestRoot); }
};

// Uses ForceRemove and NoRemove, a named value with val, a quoted key name, '' and %% escapes, a
// bare key, and a d value written in hex.
const char16_t* kScript =
    uR"(HKCR
{
  Test.Connect = s 'Connect Class'
  {
    CLSID = s '{0B5A0C53-1A5E-4F7C-9C1B-3A6F43A1D001}'
  }
  NoRemove CLSID
  {
    ForceRemove {0B5A0C53-1A5E-4F7C-9C1B-3A6F43A1D001} = s 'Connect Class'
    {
      Programmable
      InprocServer32 = s '%MODULE%'
      {
        val ThreadingModel = s 'Apartment'
      }
      'Quoted Key' = s 'it''s 100%% ours'
      Number = d '0x2A'
    }
  }
})";

TEST_F(RegistryScriptTest, WritesTheScriptAndRemovesExactlyIt) {
  // A key outside the script, which unregistering must leave in place.
  CreateKey(L"CLSID\\{Someone Else}");
  // A path the script's own quoting would choke on, had it been pasted into the text.
  const std::u16string module = u"C:\\Users\\O'Brien\\{x} = s '%y'\\Mirelo.dll";
  // The replacement text goes in as a value after parsing, so the quote, braces and % in the
  // module path are never read as script.
  const auto script = ParseRegistryScript(kScript, {{u"MODULE", module}});
  RegisterScript(script, TestBase);

  const std::wstring clsid = L"CLSID\\{0B5A0C53-1A5E-4F7C-9C1B-3A6F43A1D001}";
  EXPECT_EQ(Text(L"Test.Connect", nullptr), L"Connect Class");
  EXPECT_EQ(Text(L"Test.Connect\\CLSID", nullptr), L"{0B5A0C53-1A5E-4F7C-9C1B-3A6F43A1D001}");
  EXPECT_EQ(Text(clsid, nullptr), L"Connect Class");
  EXPECT_TRUE(KeyExists(clsid + L"\\Programmable"));
  EXPECT_EQ(mirelo::test::Narrow(Text(clsid + L"\\InprocServer32", nullptr)),
            platform::ToUtf8(module));
  EXPECT_EQ(Text(clsid + L"\\InprocServer32", L"ThreadingModel"), L"Apartment");
  EXPECT_EQ(Text(clsid + L"\\Quoted Key", nullptr), L"it's 100% ours");
  DWORD number = 0;
  DWORD size = sizeof number;
  EXPECT_EQ(RegGetValueW(HKEY_CURRENT_USER, Path(clsid + L"\\Number").c_str(), nullptr,
                         RRF_RT_REG_DWORD, nullptr, &number, &size),
            ERROR_SUCCESS);
  // d '0x2A' is written as the DWORD 42.
  EXPECT_EQ(number, 42u);

  // Registered again over a key that something else grew: the class key is rewritten.
  CreateKey(clsid + L"\\Stale");
  RegisterScript(script, TestBase);
  EXPECT_FALSE(KeyExists(clsid + L"\\Stale"));
  EXPECT_TRUE(KeyExists(clsid + L"\\InprocServer32"));

  UnregisterScript(script, TestBase);
  EXPECT_FALSE(KeyExists(L"Test.Connect"));
  EXPECT_FALSE(KeyExists(clsid));
  // NoRemove keeps CLSID, along with the other class below it.
  EXPECT_TRUE(KeyExists(L"CLSID"));
  EXPECT_TRUE(KeyExists(L"CLSID\\{Someone Else}"));
  // What is gone already is no failure.
  UnregisterScript(script, TestBase);
  EXPECT_TRUE(KeyExists(L"CLSID"));
}

TEST_F(RegistryScriptTest, RefusesABrokenScriptBeforeItWritesAnything) {
  struct Case {
    const char16_t* script;
    const char* failure;
  };
  const Case cases[] = {
      {u"HKCR { Key = s 'open }",
       "80070057 The registration script is invalid in line 1: a text "
       "without its closing '"},
      {u"HKCR { Key = s '%UNKNOWN%' }",
       "80070057 The registration script is invalid in line 1: %UNKNOWN% has no value"},
      {u"HKCR { Key = s '50%' }",
       "80070057 The registration script is invalid in line 1: a % without its closing %"},
      {u"HKCR {\n Key = s 'x'\n",
       "80070057 The registration script is invalid in line 3: a "
       "closing }"},
      {u"HKCR { Key = x 'x' }",
       "80070057 The registration script is invalid in line 1: a value of type s or d"},
      {u"HKCR { Key = d '4294967296' }",
       "80070057 The registration script is invalid in line 1: a number of at most 32 bits"},
      {u"HKCR { 'A\\B' }",
       "80070057 The registration script is invalid in line 1: a key name with a backslash"},
      {u"HKXX { Key }", "80070057 The registration script names an unknown root key HKXX"},
      {u"HKCR { Key } HKXX { Key }",
       "80070057 The registration script names an unknown root key HKXX"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.script));
    EXPECT_EQ(FailureOf(c.script, {{u"MODULE", u"C:\\Mirelo.dll"}}), c.failure);
  }
  // Not even the Classes base key was created.
  EXPECT_FALSE(KeyExists(L""));
}

}  // namespace
