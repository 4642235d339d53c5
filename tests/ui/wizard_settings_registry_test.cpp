// The wizard's settings in Windows' own registry, for the value types the native
// in-memory registry does not have.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/registry.h"
#include "platform/utf.h"
#include "ui/wizard_settings.h"

namespace {

using mirelo::WizardSettings;

// A test-only key under the current user, removed with all its values before and after every test.
const std::u16string kTestPath = u"Software\\Tavrin\\MireloTests\\WizardSettings";

class WizardSettingsRegistry : public ::testing::Test {
 protected:
  void SetUp() override {
    // Deleting first clears leftovers from an earlier run. The result is not checked, since the
    // key may not exist yet.
    RegDeleteTreeW(HKEY_CURRENT_USER, platform::AsWide(kTestPath));
    std::error_code error;
    key_ = platform::RegistryKey::Create(platform::RegistryRoot::CurrentUser, kTestPath,
                                         platform::kKeyRead | platform::kKeyWrite, error);
    ASSERT_TRUE(key_.IsOpen());
  }
  void TearDown() override {
    key_.Close();
    RegDeleteTreeW(HKEY_CURRENT_USER, platform::AsWide(kTestPath));
  }

  // Writes raw bytes of any type straight through Win32, bypassing the wrapper, so types it would
  // never write can be set up.
  void Set(const wchar_t* name, DWORD type, const void* data, size_t size) {
    ASSERT_EQ(RegSetValueExW(key_.NativeHandle(), name, 0, type, static_cast<const BYTE*>(data),
                             static_cast<DWORD>(size)),
              ERROR_SUCCESS);
  }
  void SetText(const wchar_t* name, DWORD type, const std::wstring& text) {
    // The size is in bytes and includes the terminating NUL.
    Set(name, type, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
  }
  WizardSettings Read() const {
    return WizardSettings::Read(key_, 14, {{u"UTF-8", u"UTF-8", 65001}});
  }

  platform::RegistryKey key_;
};

// REG_EXPAND_SZ values are returned as stored, so "%USERPROFILE%" is not expanded.
TEST_F(WizardSettingsRegistry, ExpandableStringsAreTakenAsStored) {
  SetText(L"Appointments.Import.Folder", REG_EXPAND_SZ, L"%USERPROFILE%\\a.ics");
  const DWORD off = 0;
  Set(L"Appointments.Import.TZDefault", REG_DWORD, &off, sizeof off);
  SetText(L"Appointments.Import.TZName", REG_EXPAND_SZ, L"(GMT+01:00) Somewhere");
  const WizardSettings settings = Read();
  EXPECT_EQ(settings.importPage.folder, u"%USERPROFILE%\\a.ics");
  EXPECT_EQ(settings.importOptions.zoneName, u"(GMT+01:00) Somewhere");
}

// The first four bytes are read in little-endian order whatever the type. The value 10 read from
// REG_BINARY, REG_QWORD or REG_DWORD_BIG_ENDIAN gives kVCalendar10. Three bytes, or the string
// "10", leave kICalendar20.
TEST_F(WizardSettingsRegistry, TheFormatsFirstFourBytesCountWhateverTheType) {
  const unsigned char ten[8] = {10, 0, 0, 0, 0, 0, 0, 0};
  const struct {
    const char* name;
    DWORD type;
    size_t size;
    mirelo::CalendarVersion format;
  } cases[] = {
      {"REG_BINARY", REG_BINARY, 4, mirelo::CalendarVersion::kVCalendar10},
      {"REG_QWORD", REG_QWORD, 8, mirelo::CalendarVersion::kVCalendar10},
      {"REG_DWORD_BIG_ENDIAN", REG_DWORD_BIG_ENDIAN, 4,
       mirelo::CalendarVersion::kVCalendar10},  // its bytes as they lie
      {"three bytes", REG_BINARY, 3, mirelo::CalendarVersion::kICalendar20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Set(L"Appointments.Export.Format", c.type, ten, c.size);
    EXPECT_EQ(Read().exportOptions.format, c.format);
  }
  SetText(L"Appointments.Export.Format", REG_SZ, L"10");
  EXPECT_EQ(Read().exportOptions.format, mirelo::CalendarVersion::kICalendar20);
  // Other numbers take REG_DWORD only.
  Set(L"Appointments.Export.OneFile", REG_QWORD, std::vector<char>(8, 0).data(), 8);
  EXPECT_TRUE(Read().exportPage.oneFile);
}

}  // namespace
