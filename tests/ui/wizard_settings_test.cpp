// The wizard's stored settings against the native in-memory registry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/settings_key.h"
#include "platform/registry.h"
#include "platform/registry_memory.h"
#include "platform/utf.h"
#include "tests/support/environment.h"
#include "ui/wizard_settings.h"

namespace {

using mirelo::FilterSettings;
using mirelo::WizardSettings;
using platform::RegistryKey;
using platform::RegistryRoot;

// The encoding list every Read here gets. Its first entry is what a fresh user gets and what an
// unknown, empty or overlong stored name reads as. A stored name that matches an entry regardless
// of case reads as that entry's first field, so "utf-8" gives "UTF-8".
const std::vector<mirelo::SupportedEncoding> kEncodings = {
    {u"Western European (Windows)", u"windows-1252", 1252},
    {u"UTF-8", u"UTF-8", 65001},
};

// A zone no system has: five hours west, with daylight time at odd dates and an
// odd bias, so that it matches no zone of the list.
mirelo::TimeZoneRule OddZone() {
  mirelo::TimeZoneRule rule;
  // 300 minutes west is why the name built for this zone when none is stored is "(GMT-05:00)".
  rule.Bias = 300;
  rule.DaylightBias = -17;
  rule.StandardDate.month = 11;
  rule.StandardDate.dayOfWeek = 3;
  rule.StandardDate.day = 2;
  rule.StandardDate.hour = 1;
  rule.DaylightDate.month = 2;
  rule.DaylightDate.dayOfWeek = 3;
  rule.DaylightDate.day = 2;
  rule.DaylightDate.hour = 1;
  return rule;
}

// Each test starts from an empty in-memory registry holding only the created settings key. key_ is
// that key, so every Read sees just what the test itself wrote.
class WizardSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Cleared before the key is created, so that values left by another test cannot reach this
    // one; TearDown clears again for whatever runs next.
    platform::registry_memory::Clear();
    std::error_code error;
    key_ = RegistryKey::Create(RegistryRoot::CurrentUser, mirelo::SettingsKeyPath(),
                               mirelo::kSettingsKeyAccess, error);
    ASSERT_TRUE(key_.IsOpen());
  }
  void TearDown() override { platform::registry_memory::Clear(); }

  // Defaults to version 12. The version picks the filter defaults, as the first test shows.
  WizardSettings Read(int32_t version = 12) const {
    return WizardSettings::Read(key_, version, kEncodings);
  }

  // Keeps TZ at UTC while the fixture lives. The too-short zone record test expects the system
  // zone to equal a default TimeZoneRule, which rests on this setting.
  mirelo::test::ScopedEnvironment tz_{"TZ", "UTC"};
  RegistryKey key_;
};

// Nothing is written, so each row gives one version's defaults. The export filter's first field
// goes 69, 85, 85, 81, 81, the import one goes from 21 to 17 at version 12, and "Holiday" is given
// only up to version 11.
TEST_F(WizardSettingsTest, AFreshUserGetsTheFiltersOfHisOutlookVersion) {
  const struct {
    int32_t version;
    FilterSettings exportFilter, importFilter;
  } cases[] = {
      // Outlook 2000 has no labels: no label filter and no label chosen.
      {9, {69, u"Holiday", 0}, {21, u"Holiday", 384}},
      {10, {85, u"Holiday", 384}, {21, u"Holiday", 384}},
      {11, {85, u"Holiday", 384}, {21, u"Holiday", 384}},
      {12, {81, u"", 384}, {17, u"", 384}},
      {14, {81, u"", 384}, {17, u"", 384}},
  };
  for (const auto& c : cases) {
    // Tags any failure with the row's version, since all rows run inside one test.
    SCOPED_TRACE(c.version);
    const WizardSettings settings = Read(c.version);
    EXPECT_EQ(settings.exportFilter, c.exportFilter);
    EXPECT_EQ(settings.importFilter, c.importFilter);
  }
}

TEST_F(WizardSettingsTest, AFreshUserGetsTheOtherDefaults) {
  // The encoding default is the list's first entry rather than a fixed name, so reordering
  // kEncodings changes this expectation.
  const WizardSettings settings = Read();
  EXPECT_EQ(settings.exportPage.folder, u"");
  EXPECT_TRUE(settings.exportPage.oneFile);
  EXPECT_EQ(settings.exportOptions.format, mirelo::CalendarVersion::kICalendar20);
  EXPECT_EQ(settings.exportOptions.encoding, kEncodings.front().listName);
  EXPECT_FALSE(settings.exportOptions.overwrite);
  EXPECT_TRUE(settings.exportFinish.openFolder);
  EXPECT_FALSE(settings.exportFinish.openMail);
  EXPECT_EQ(settings.importPage.folder, u"");
  EXPECT_EQ(settings.importOptions.conflictResolution, mirelo::ConflictMode::kDuplicate);
  EXPECT_TRUE(settings.importOptions.useSystemZone);
  EXPECT_TRUE(settings.importFinish.openFolder);
}

TEST_F(WizardSettingsTest, NumbersOfAnotherTypeReadAsTheirDefaults) {
  // Each value has a type other than the one these names are written with, and every field still
  // reads as its default. A text "0" does not clear OneFile, four binary bytes set neither the
  // filter nor the label mask, and a DWORD under Filter.Categories leaves the filter's text empty.
  // By contrast, Format and TZDefault below do take binary bytes.
  key_.WriteString(u"Appointments.Export.OneFile", u"0");
  key_.WriteString(u"Appointments.Export.Overwrite", u"1");
  key_.WriteBinary(u"Appointments.Export.Filter", std::string("\x01\x00\x00\x00", 4));
  key_.WriteString(u"Appointments.Export.Filter.Labels", u"1");
  key_.WriteString(u"Appointments.Export.OpenMail", u"1");
  key_.WriteString(u"Appointments.Import.ConflictResolution", u"2");
  key_.WriteBinary(u"Appointments.Import.Filter.SubjectLabels", std::string(4, '\0'));
  key_.WriteDword(u"Appointments.Export.Filter.Categories", 3);

  const WizardSettings settings = Read(12);
  EXPECT_TRUE(settings.exportPage.oneFile);
  EXPECT_FALSE(settings.exportOptions.overwrite);
  EXPECT_EQ(settings.exportFilter, (FilterSettings{81, u"", 384}));
  EXPECT_FALSE(settings.exportFinish.openMail);
  EXPECT_EQ(settings.importOptions.conflictResolution, mirelo::ConflictMode::kDuplicate);
  EXPECT_EQ(settings.importFilter.labelMask, 384u);
}

// Only 10 selects vCalendar 1.0, while 20, 15 and 0 all read as iCalendar 2.0. A five-byte binary
// counts by its first four bytes, little-endian, so "binary 10" gives 10. Two bytes are too few
// and give the default, as the text "10" does.
TEST_F(WizardSettingsTest, TheFormatIsVCalendarOnlyFor10WhateverItsType) {
  const struct {
    const char* name;
    void (*store)(const RegistryKey&);
    mirelo::CalendarVersion format;
  } cases[] = {
      {"10", [](const RegistryKey& k) { k.WriteDword(u"Appointments.Export.Format", 10); },
       mirelo::CalendarVersion::kVCalendar10},
      {"20", [](const RegistryKey& k) { k.WriteDword(u"Appointments.Export.Format", 20); },
       mirelo::CalendarVersion::kICalendar20},
      {"15", [](const RegistryKey& k) { k.WriteDword(u"Appointments.Export.Format", 15); },
       mirelo::CalendarVersion::kICalendar20},
      {"0", [](const RegistryKey& k) { k.WriteDword(u"Appointments.Export.Format", 0); },
       mirelo::CalendarVersion::kICalendar20},
      // Older versions wrote the number with another type; its first four bytes count.
      {"binary 10",
       [](const RegistryKey& k) {
         k.WriteBinary(u"Appointments.Export.Format", std::string("\x0a\x00\x00\x00\xff", 5));
       },
       mirelo::CalendarVersion::kVCalendar10},
      {"short binary",
       [](const RegistryKey& k) {
         k.WriteBinary(u"Appointments.Export.Format", std::string("\x0a\x00", 2));
       },
       mirelo::CalendarVersion::kICalendar20},
      {"text 10", [](const RegistryKey& k) { k.WriteString(u"Appointments.Export.Format", u"10"); },
       mirelo::CalendarVersion::kICalendar20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case writes the same value name, replacing the previous value and type, so the cases
    // can run in sequence on one key.
    c.store(key_);
    EXPECT_EQ(Read().exportOptions.format, c.format);
  }
}

// A name that is not found reads as the list's first entry; this includes the empty name and a
// 256-character one.
TEST_F(WizardSettingsTest, AnEncodingTheListLacksReadsAsItsFirst) {
  const struct {
    std::u16string stored, read;
  } cases[] = {
      {u"UTF-8", u"UTF-8"},
      {u"utf-8", u"UTF-8"},
      {u"KOI8-Q", u"Western European (Windows)"},
      {u"", u"Western European (Windows)"},
      {std::u16string(256, u'U'), u"Western European (Windows)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.stored));
    key_.WriteString(u"Appointments.Export.Encoding", c.stored);
    EXPECT_EQ(Read().exportOptions.encoding, c.read);
  }
}

TEST_F(WizardSettingsTest, AnExportFolderLongerThanAPathIsNotCut) {
  const std::u16string longest = u"C:\\" + std::u16string(256, u'a');
  // "C:\" plus 256 characters is 259 characters and comes back whole. One more character makes the
  // whole value read as empty rather than cut.
  key_.WriteString(u"Appointments.Export.Folder", longest);
  EXPECT_EQ(Read().exportPage.folder, longest);
  key_.WriteString(u"Appointments.Export.Folder", longest + u"b");
  EXPECT_EQ(Read().exportPage.folder, u"");
  // The import's list of paths has no such limit.
  const std::u16string paths = std::u16string(2000, u'p');
  key_.WriteString(u"Appointments.Import.Folder", paths);
  EXPECT_EQ(Read().importPage.folder, paths);
}

TEST_F(WizardSettingsTest, AStoredZoneWithoutANameIsNamedByItsOffset) {
  // TZDefault 0 turns the system zone off, so the stored rule is used. Without TZName the name is
  // built from the bias, 300 giving "(GMT-05:00)", and a stored TZName replaces it.
  key_.WriteDword(u"Appointments.Import.TZDefault", 0);
  key_.WriteBinary(u"Appointments.Import.TZ", mirelo::SerializeTimeZoneRule(OddZone()));

  WizardSettings settings = Read();
  EXPECT_FALSE(settings.importOptions.useSystemZone);
  EXPECT_EQ(settings.importOptions.zone, OddZone());
  EXPECT_EQ(settings.importOptions.zoneName, u"(GMT-05:00)");

  key_.WriteString(u"Appointments.Import.TZName", u"Somewhere");
  EXPECT_EQ(Read().importOptions.zoneName, u"Somewhere");
}

TEST_F(WizardSettingsTest, TheStoredZoneCountsOnlyWhenTheSystemZoneIsOff) {
  // The rule and the name are stored once, and only TZDefault varies. With the system zone on,
  // neither comes through; with it off, both do. The text "0" is ignored and keeps the default
  // (on), while four zero bytes read as 0.
  key_.WriteBinary(u"Appointments.Import.TZ", mirelo::SerializeTimeZoneRule(OddZone()));
  key_.WriteString(u"Appointments.Import.TZName", u"Somewhere");
  const struct {
    const char* name;
    void (*store)(const RegistryKey&);
    bool useSystemZone;
  } cases[] = {
      {"dword 1", [](const RegistryKey& k) { k.WriteDword(u"Appointments.Import.TZDefault", 1); },
       true},
      {"dword 0", [](const RegistryKey& k) { k.WriteDword(u"Appointments.Import.TZDefault", 0); },
       false},
      // Another type counts by its first four bytes.
      {"binary 0",
       [](const RegistryKey& k) {
         k.WriteBinary(u"Appointments.Import.TZDefault", std::string(4, '\0'));
       },
       false},
      {"text 0",
       [](const RegistryKey& k) { k.WriteString(u"Appointments.Import.TZDefault", u"0"); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.store(key_);
    const WizardSettings settings = Read();
    EXPECT_EQ(settings.importOptions.useSystemZone, c.useSystemZone);
    EXPECT_EQ(settings.importOptions.zone == OddZone(), !c.useSystemZone);
    EXPECT_EQ(settings.importOptions.zoneName == u"Somewhere", !c.useSystemZone);
  }
}

TEST_F(WizardSettingsTest, AZoneRecordTooShortGivesTheSystemZone) {
  // TZDefault asks for the stored zone, but a 47-byte record is rejected and the system zone is
  // used instead.
  key_.WriteDword(u"Appointments.Import.TZDefault", 0);
  key_.WriteBinary(u"Appointments.Import.TZ", std::string(47, '\x01'));
  const WizardSettings settings = Read();
  EXPECT_EQ(settings.importOptions.zone, mirelo::TimeZoneRule{});  // TZ=UTC
}

TEST_F(WizardSettingsTest, EachPageStoresItsOwnGroupAndReadsItBack) {
  WizardSettings written;
  written.exportPage = {u"C:\\Kalender", false};
  written.exportOptions = {mirelo::CalendarVersion::kVCalendar10, u"UTF-8", true};
  written.exportFilter = {0x41, u"Arbeit;Privat", 0x3FF};
  written.exportFinish = {false, true};
  written.importPage = {u"C:\\a.ics;C:\\b.vcs"};
  written.importOptions = {mirelo::ConflictMode::kLeave, false, OddZone(), u"Somewhere"};
  written.importFilter = {0x02, u"", 0x1};
  written.importFinish = {false};

  // Only the group a page writes changes.
  WizardSettings::Write(key_, written.exportOptions);
  // Only exportOptions has been written, so the export page still reads its defaults.
  WizardSettings read = Read(14);
  EXPECT_EQ(read.exportOptions.format, mirelo::CalendarVersion::kVCalendar10);
  EXPECT_EQ(read.exportPage.folder, u"");
  EXPECT_TRUE(read.exportPage.oneFile);

  WizardSettings::Write(key_, written.exportPage);
  WizardSettings::WriteExportFilter(key_, written.exportFilter);
  WizardSettings::Write(key_, written.exportFinish);
  WizardSettings::Write(key_, written.importPage);
  WizardSettings::Write(key_, written.importOptions);
  WizardSettings::WriteImportFilter(key_, written.importFilter);
  WizardSettings::Write(key_, written.importFinish);

  read = Read(14);
  EXPECT_EQ(read.exportPage.folder, written.exportPage.folder);
  EXPECT_EQ(read.exportPage.oneFile, written.exportPage.oneFile);
  EXPECT_EQ(read.exportOptions.format, written.exportOptions.format);
  EXPECT_EQ(read.exportOptions.encoding, written.exportOptions.encoding);
  EXPECT_EQ(read.exportOptions.overwrite, written.exportOptions.overwrite);
  EXPECT_EQ(read.exportFilter, written.exportFilter);
  EXPECT_EQ(read.exportFinish.openFolder, written.exportFinish.openFolder);
  EXPECT_EQ(read.exportFinish.openMail, written.exportFinish.openMail);
  EXPECT_EQ(read.importPage.folder, written.importPage.folder);
  EXPECT_EQ(read.importOptions.conflictResolution, mirelo::ConflictMode::kLeave);
  EXPECT_FALSE(read.importOptions.useSystemZone);
  EXPECT_EQ(read.importOptions.zone, OddZone());
  EXPECT_EQ(read.importOptions.zoneName, u"Somewhere");
  EXPECT_EQ(read.importFilter, written.importFilter);
  EXPECT_EQ(read.importFinish.openFolder, written.importFinish.openFolder);

  // Booleans are stored as 0 and 1, formats only as 10 or 20.
  std::error_code error;
  EXPECT_EQ(key_.ReadDword(u"Appointments.Export.OpenMail", error), 1u);
  EXPECT_EQ(key_.ReadDword(u"Appointments.Import.TZDefault", error), 0u);
  // 15 names no enumerator; writing it stores 20, the value the reader maps every non-10 format
  // to.
  WizardSettings::Write(key_, WizardSettings::ExportOptions{
                                  static_cast<mirelo::CalendarVersion>(15), u"UTF-8", false});
  EXPECT_EQ(key_.ReadDword(u"Appointments.Export.Format", error), 20u);
}

TEST_F(WizardSettingsTest, WithoutAKeyReadsGiveDefaultsAndWritesStoreNothing) {
  // Removes the key SetUp created, so the final Open can only succeed if a write below created it
  // again.
  platform::registry_memory::Clear();
  const RegistryKey closed;
  // A default-constructed key is closed; Read still gives the version-11 defaults.
  const WizardSettings settings = WizardSettings::Read(closed, 11, kEncodings);
  EXPECT_EQ(settings.exportFilter, (FilterSettings{85, u"Holiday", 384}));
  EXPECT_TRUE(settings.exportPage.oneFile);

  WizardSettings::Write(closed, WizardSettings::ExportPage{u"C:\\x", false});
  WizardSettings::WriteImportFilter(closed, FilterSettings{1, u"a", 2});
  std::error_code error;
  EXPECT_FALSE(RegistryKey::Open(RegistryRoot::CurrentUser, mirelo::SettingsKeyPath(),
                                 platform::kKeyRead, error)
                   .IsOpen());
}

}  // namespace
