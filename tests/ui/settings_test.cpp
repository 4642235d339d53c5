// The settings against the native in-memory registry, which each test starts empty.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/settings_key.h"
#include "platform/registry.h"
#include "platform/registry_memory.h"
#include "ui/settings.h"

namespace {

using platform::RegistryKey;
using platform::RegistryRoot;

// Clears the in-memory registry before and after every test, so no value leaks between tests.
class Settings : public ::testing::Test {
 protected:
  void SetUp() override { platform::registry_memory::Clear(); }
  void TearDown() override { platform::registry_memory::Clear(); }

  // Creates the product key under the given root, or opens it if it exists, and ignores any error.
  // Creating it is itself a step some tests need.
  static RegistryKey ProductKey(RegistryRoot root) {
    std::error_code error;
    return RegistryKey::Create(root, mirelo::SettingsKeyPath(), mirelo::kSettingsKeyAccess, error);
  }
};

// The bool picks the machine root over the user root. A DWORD stored under the name reads as the
// default, not as text.
TEST_F(Settings, StringsComeFromTheChosenRootAndOnlyAsStrings) {
  ProductKey(RegistryRoot::CurrentUser).WriteString(u"LANG", u"de");
  ProductKey(RegistryRoot::LocalMachine).WriteString(u"LANG", u"FR");
  ProductKey(RegistryRoot::CurrentUser).WriteDword(u"Number", 5);

  EXPECT_EQ(mirelo::GetSettingString(u"LANG", u"EN", false), u"de");
  EXPECT_EQ(mirelo::GetSettingString(u"LANG", u"EN", true), u"FR");
  EXPECT_EQ(mirelo::GetSettingString(u"Missing", u"fallback", false), u"fallback");
  EXPECT_EQ(mirelo::GetSettingString(u"Number", u"fallback", false), u"fallback");
}

// Without the product key, a write does not create it. The read-only open afterwards, and the
// second read, confirm nothing was stored.
TEST_F(Settings, WithoutTheProductKeyReadsGiveDefaultsAndWritesStoreNothing) {
  EXPECT_EQ(mirelo::GetSettingString(u"LANG", u"EN", false), u"EN");
  mirelo::SetSettingString(u"LANG", u"DE");

  std::error_code error;
  EXPECT_FALSE(RegistryKey::Open(RegistryRoot::CurrentUser, mirelo::SettingsKeyPath(),
                                 platform::kKeyRead, error)
                   .IsOpen());
  EXPECT_EQ(mirelo::GetSettingString(u"LANG", u"EN", false), u"EN");
}

TEST_F(Settings, SetSettingStringStoresUnderAnExistingKey) {
  // The key is created here with no value, which is all the write needs to succeed.
  ProductKey(RegistryRoot::CurrentUser);
  mirelo::SetSettingString(u"LANG_", u"Mirelo.de.ini");
  EXPECT_EQ(mirelo::GetSettingString(u"LANG_", u"", false), u"Mirelo.de.ini");
}

// The order is the user's value, then the machine's, then "EN". An empty user value falls through
// to the machine's.
TEST_F(Settings, TheLanguageIsTheUsersElseTheMachinesElseEnglish) {
  EXPECT_EQ(std::u16string(mirelo::LanguageCallback()), u"EN");

  ProductKey(RegistryRoot::LocalMachine).WriteString(u"LANG", u"FR");
  EXPECT_EQ(std::u16string(mirelo::LanguageCallback()), u"FR");

  // An empty value is no choice.
  ProductKey(RegistryRoot::CurrentUser).WriteString(u"LANG", u"");
  EXPECT_EQ(std::u16string(mirelo::LanguageCallback()), u"FR");

  ProductKey(RegistryRoot::CurrentUser).WriteString(u"LANG", u"de");
  EXPECT_EQ(std::u16string(mirelo::LanguageCallback()), u"de");
}

// A 300-character value comes back as its first 255 characters.
TEST_F(Settings, TheLanguageCallbackCutsAt255Characters) {
  ProductKey(RegistryRoot::CurrentUser).WriteString(u"LANG", std::u16string(300, u'x'));
  EXPECT_EQ(std::u16string(mirelo::LanguageCallback()), std::u16string(255, u'x'));
}

// The flag is read from its own key, not from the product key. Only a DWORD counts, and only when
// non-zero, so the string "1" leaves it off. Each case overwrites the value the previous one
// wrote.
TEST_F(Settings, TheDebugButtonNeedsANonZeroDword) {
  EXPECT_FALSE(mirelo::IsDebugButtonEnabled());
  std::error_code error;
  const auto debugKey = RegistryKey::Create(RegistryRoot::CurrentUser, u"Software\\Tavrin\\Mirelo",
                                            platform::kKeyWrite, error);
  const struct {
    bool dword;
    uint32_t number;
    bool enabled;
  } cases[] = {{true, 1, true}, {true, 7, true}, {true, 0, false}, {false, 1, false}};
  for (const auto& c : cases) {
    if (c.dword) {
      debugKey.WriteDword(u"DebugButton", c.number);
    } else {
      debugKey.WriteString(u"DebugButton", u"1");
    }
    EXPECT_EQ(mirelo::IsDebugButtonEnabled(), c.enabled) << c.dword << " " << c.number;
  }
  // The product key's value of the same name does not count.
  debugKey.DeleteValue(u"DebugButton");
  // The same name under the product key is ignored once the debug key's own value is gone.
  ProductKey(RegistryRoot::CurrentUser).WriteDword(u"DebugButton", 1);
  EXPECT_FALSE(mirelo::IsDebugButtonEnabled());
}

}  // namespace
