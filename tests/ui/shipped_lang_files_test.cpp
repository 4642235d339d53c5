// The language files the build puts beside the programs, read as the add-in reads
// them.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "platform/utf.h"
#include "tests/ui/lang_files.h"
#include "ui/lang.h"
#include "ui/lang_selection.h"

namespace {

using KeySets = std::map<std::u16string, std::set<std::u16string>>;

// Lists of names, each terminated by an empty one, as the reader returns them.
std::set<std::u16string> NameList(const std::u16string& file, const wchar_t* section) {
  // A buffer of 65536 wide characters holds the NUL-separated names the reader returns.
  std::wstring buffer(1 << 16, L'\0');
  // With no section the reader lists section names. With a section, it lists that section's keys.
  const DWORD length =
      section ? GetPrivateProfileStringW(section, nullptr, L"", buffer.data(),
                                         static_cast<DWORD>(buffer.size()), platform::AsWide(file))
              : GetPrivateProfileSectionNamesW(buffer.data(), static_cast<DWORD>(buffer.size()),
                                               platform::AsWide(file));
  std::set<std::u16string> names;
  // length excludes the final terminator, so the loop stops before the empty name that ends the
  // list. For "a\0bb\0\0" length is 5: it takes "a", then "bb", then stops at 5.
  for (size_t start = 0; start < length;) {
    const size_t end = buffer.find(L'\0', start);
    names.insert(platform::FromWide(buffer.data() + start, end - start));
    start = end + 1;
  }
  return names;
}

// Maps each section of the file to the set of its key names.
KeySets KeysOf(const std::u16string& file) {
  KeySets keys;
  for (const auto& section : NameList(file, nullptr)) {
    keys[section] = NameList(file, platform::AsWide(section));
  }
  return keys;
}

// Scans the program folder with the same mask the add-in uses.
std::vector<mirelo::LangFileInfo> ShippedFiles() {
  return mirelo::CLang::FindLangFiles(mirelo::test::ProgramFolder(), mirelo::kLangFileMask);
}

TEST(ShippedLangFiles, EnglishAndGermanLieBesideThePrograms) {
  std::set<std::u16string> ids;
  for (const auto& file : ShippedFiles()) ids.insert(file.langid);
  EXPECT_TRUE(ids.count(u"EN"));
  EXPECT_TRUE(ids.count(u"DE"));
}

// Each file is compared with the first in both directions, so every shipped file ends up with
// exactly the same sections and keys. The names are held in std::set, so the comparison is exact,
// case included.
TEST(ShippedLangFiles, EveryLanguageHasTheKeysOfEveryOther) {
  const auto files = ShippedFiles();
  ASSERT_GE(files.size(), 2u);
  const KeySets first = KeysOf(files[0].path);
  for (const auto& file : files) {
    SCOPED_TRACE(platform::ToUtf8(file.path));
    const KeySets keys = KeysOf(file.path);
    for (const auto& [section, names] : first) {
      ASSERT_TRUE(keys.count(section)) << platform::ToUtf8(section);
      for (const auto& name : names) {
        EXPECT_TRUE(keys.at(section).count(name))
            << platform::ToUtf8(section) << " lacks " << platform::ToUtf8(name);
      }
    }
    for (const auto& [section, names] : keys) {
      ASSERT_TRUE(first.count(section)) << platform::ToUtf8(section);
      for (const auto& name : names) {
        EXPECT_TRUE(first.at(section).count(name))
            << platform::ToUtf8(files[0].path) << " lacks " << platform::ToUtf8(section) << "\\"
            << platform::ToUtf8(name);
      }
    }
  }
}

// The placeholders a text is formatted with ("%s", "%d", "%1"), in order: a
// translation that drops or swaps one shows the wrong value, or reads past the
// arguments.
std::u16string Placeholders(const std::u16string& text) {
  // Collects every '%' together with the character after it and skips that character, so "%%"
  // counts as one pair. "%s of %d" gives "%s%d". A '%' as the very last character is not
  // collected.
  std::u16string found;
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != u'%') continue;
    found += text.substr(i, 2);
    ++i;
  }
  return found;
}

// For every key of the first file, each file must have the same placeholders in the same order. A
// value the reader does not return reads as empty.
TEST(ShippedLangFiles, TranslationsKeepTheFormatPlaceholders) {
  const auto files = ShippedFiles();
  ASSERT_GE(files.size(), 2u);
  const KeySets keys = KeysOf(files[0].path);
  for (const auto& file : files) {
    for (const auto& [section, names] : keys) {
      for (const auto& name : names) {
        const auto read = [&](const std::u16string& path) {
          return mirelo::ReadProfileValue(path, section, name, 4096).value_or(u"");
        };
        EXPECT_EQ(Placeholders(read(file.path)), Placeholders(read(files[0].path)))
            << platform::ToUtf8(file.path) << " " << platform::ToUtf8(section) << "\\"
            << platform::ToUtf8(name);
      }
    }
  }
}

// Every key the add-in and the launcher look up must have non-empty text in every shipped file.
TEST(ShippedLangFiles, EveryTextTheProgramsShowIsThere) {
  std::vector<std::u16string> freeStrings = {u"IDS_APP_TITLE",
                                             u"IDS_ERR_TITLE",
                                             u"IDS_YES",
                                             u"IDS_NO",
                                             u"IDS_INCLUDE",
                                             u"IDS_EXCLUDE",
                                             u"IDS_WAIT",
                                             u"IDS_PROGR_FORMAT",
                                             u"IDS_PROGR_EXPORT",
                                             u"IDS_PROGR_IMPORT",
                                             u"IDS_PROCESS_EXPORT",
                                             u"IDS_PROCESS_IMPORT",
                                             u"IDS_PROCESS_COMPLETED",
                                             u"IDS_PROCESS_COMPLETED_WITH_SKIP",
                                             u"IDS_PROCESS_COMPLETED_WITH_ERR",
                                             u"IDS_PROCESS_COMPLETED_WITH_SKIP_AND_ERR",
                                             u"IDS_ERR_AFOLDER",
                                             u"IDS_BAD_FNAME",
                                             u"IDS_BAD_DATES",
                                             u"IDS_EMPTY_CATEGORIES",
                                             u"IDS_EMPTY_LABELS",
                                             u"IDS_CF_EXPORT",
                                             u"IDS_EXPORT_ALL_TOOLTIP",
                                             u"IDS_IMPORT_ALL_TOOLTIP",
                                             u"IDS_VCALIMPORT_CONFLICT_DUPLICATE",
                                             u"IDS_VCALIMPORT_CONFLICT_REPLACE",
                                             u"IDS_VCALIMPORT_CONFLICT_LEAVE",
                                             u"IDS_ERR_CANNOT_OPEN_FILE",
                                             u"IDS_ERR_ENC_FILE_NOT_FOUND",
                                             u"IDS_ERR_IMPORT_VCAL_FILES_NOT_FOUND",
                                             u"IDS_ERR_INVALID_FORMAT_VCAL",
                                             u"IDS_BTN_EVENTS_EXPORT",
                                             u"IDS_BTN_EVENTS_IMPORT",
                                             u"IDS_BTC_IMPORT_EXPORT",
                                             u"IDS_OL2010_TAB",
                                             u"IDS_OL2010_GRP",
                                             u"IDS_OL2010_BTN_EXPORTA",
                                             u"IDS_OL2010_BTN_EXPORTA_TT",
                                             u"IDS_OL2010_BTN_IMPORTA",
                                             u"IDS_OL2010_BTN_IMPORTA_TT",
                                             u"IDS_OL2010_BTN_HELP",
                                             u"IDS_OL2010_BTN_ABOUT",
                                             u"IDS_VI_FILE_DESCRIPTION",
                                             u"IDS_VI_COMMENTS",
                                             u"IDS_VI_LEGAL_COPYRIGHT"};
  // Adds IDS_EVENT_LABEL1 through IDS_EVENT_LABEL10.
  for (int n = 1; n <= 10; ++n) {
    freeStrings.push_back(u"IDS_EVENT_LABEL" + platform::FromUtf8(std::to_string(n)));
  }
  const std::u16string dialogs[] = {
      u"IDD_SELECT_ACTION",        u"IDD_VCAL_EXPORT",          u"IDD_VCAL_EXPORT_OPTIONS",
      u"IDD_VCAL_EXPORT_FILTER",   u"IDD_VCAL_EXPORT_PROGRESS", u"IDD_VCAL_EXPORT_FINISH",
      u"IDD_VCAL_IMPORT",          u"IDD_VCAL_IMPORT_OPTIONS",  u"IDD_VCAL_IMPORT_FILTER",
      u"IDD_VCAL_IMPORT_PROGRESS", u"IDD_VCAL_IMPORT_FINISH",   u"IDD_EVENT_LABELS"};

  for (const auto& file : ShippedFiles()) {
    SCOPED_TRACE(platform::ToUtf8(file.path));
    mirelo::CLang lang;
    ASSERT_TRUE(lang.Load(file.path, mirelo::kAddinLangPrefix));
    for (const auto& key : freeStrings) {
      bool found = false;
      EXPECT_FALSE(lang.GetText(key, u"", found).empty()) << platform::ToUtf8(key);
    }
    // Every dialog needs a CAPTION in its own section under the add-in's prefix.
    for (const auto& dialog : dialogs) {
      bool found = false;
      EXPECT_FALSE(lang.GetText(u"CAPTION", dialog, found).empty()) << platform::ToUtf8(dialog);
    }
    mirelo::CLang launcher;
    // The launcher reads the same file through a section of its own, so a second object is loaded
    // with that prefix.
    ASSERT_TRUE(launcher.Load(file.path, u"MireloLauncher.exe"));
    for (const auto* key : {u"IDS_TITLE", u"IDS_PROMPT"}) {
      bool found = false;
      EXPECT_FALSE(launcher.GetText(key, u"", found).empty()) << platform::ToUtf8(key);
    }
  }
}

TEST(ShippedLangFiles, GermanReadsWithItsUmlauts) {
  mirelo::CLang lang;
  // German is found by its langid, which checks that non-ASCII text survives the whole reading
  // path.
  ASSERT_TRUE(lang.LoadByLang(u"DE", mirelo::test::ProgramFolder(), mirelo::kLangFileMask,
                              mirelo::kAddinLangPrefix));
  EXPECT_EQ(lang.Lang(), u"Deutsch");
  EXPECT_EQ(lang.GetText(u"IDS_OL2010_BTN_ABOUT"), u"Über Mirelo");
  EXPECT_EQ(lang.GetText(u"IDS_EVENT_LABEL2"), u"Geschäftlich");
  EXPECT_EQ(lang.GetText(u"CAPTION", u"IDD_VCAL_EXPORT_PROGRESS"), u"Export läuft");
  // The line break of the message that follows a file's path.
  EXPECT_EQ(lang.GetText(u"IDS_ERR_CANNOT_OPEN_FILE").substr(0, 5), u"\nkann");
}

}  // namespace
