// The add-in's and the launcher's choice of language under Wine, with the settings in
// the test prefix's registry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/settings_key.h"
#include "platform/registry.h"
#include "platform/utf.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"
#include "tests/ui/lang_files.h"
#include "ui/lang_selection.h"
#include "ui/launcher_lang.h"
#include "ui/settings.h"

namespace {

using mirelo::CLang;
using mirelo::test::LogCapture;
using mirelo::test::PathText;
using mirelo::test::TempDir;
using mirelo::test::VersionBlock;
using mirelo::test::WriteLangFile;
using platform::RegistryKey;
using platform::RegistryRoot;

// SetUp opens the settings key under both the current user and the local machine, then calls
// TearDown first, so LANG and LANG_ values left by an earlier run cannot steer the test; only
// english.ini has IDS_EMPTY, with an empty value, for the launcher's tests.
class LangSelection : public ::testing::Test {
 protected:
  void SetUp() override {
    std::error_code error;
    // The error code is not checked; the IsOpen assertions below decide.
    user_ = RegistryKey::Create(RegistryRoot::CurrentUser, mirelo::SettingsKeyPath(),
                                mirelo::kSettingsKeyAccess, error);
    machine_ = RegistryKey::Create(RegistryRoot::LocalMachine, mirelo::SettingsKeyPath(),
                                   mirelo::kSettingsKeyAccess, error);
    ASSERT_TRUE(user_.IsOpen());
    ASSERT_TRUE(machine_.IsOpen());
    TearDown();
    WriteLangFile(dir_ / "english.ini", VersionBlock(u"English", u"EN") +
                                            u"[Mirelo.dll]\nIDS_YES=Yes\n"
                                            u"[MireloLauncher.exe]\nIDS_TITLE=Mirelo\n"
                                            u"IDS_PROMPT=Start Outlook?\nIDS_EMPTY=\n");
    WriteLangFile(dir_ / "deutsch.ini", VersionBlock(u"Deutsch", u"DE") +
                                            u"[Mirelo.dll]\nIDS_YES=Ja\n"
                                            u"[MireloLauncher.exe]\nIDS_TITLE=Mirelo\n"
                                            u"IDS_PROMPT=Outlook starten?\n");
  }
  void TearDown() override {
    for (const auto* name : {u"LANG", u"LANG_"}) {
      user_.DeleteValue(name);
      machine_.DeleteValue(name);
    }
  }

  std::u16string Folder() const { return PathText(dir_.path()); }
  // "<absent>" tells a missing value apart from an empty one, which the tests rely on: the add-in
  // empties LANG_ when it finds no file, while the launcher leaves LANG_ absent.
  std::u16string UserValue(const std::u16string& name) const {
    std::error_code error;
    return user_.ReadString(name, error).value_or(u"<absent>");
  }

  TempDir dir_;
  RegistryKey user_, machine_;
};

// The user's LANG wins over the machine's; a lower-case id matches the file's upper-case one and
// is stored upper-case; LANG_ is reused only when that file exists and holds the chosen language.
// Every case ends with LANG and LANG_ naming what was loaded, and with nothing logged.
TEST_F(LangSelection, TheAddinFindsItsLanguageAndRemembersIt) {
  const struct {
    const char* name;
    std::u16string userLang, userFile, machineLang;
    std::u16string loaded, lang, file;
  } cases[] = {
      {"nothing chosen: English", u"", u"", u"", u"EN", u"EN", u"english.ini"},
      {"the machine's choice", u"", u"", u"de", u"DE", u"DE", u"deutsch.ini"},
      {"de matches DE", u"de", u"", u"EN", u"DE", u"DE", u"deutsch.ini"},
      {"the remembered file", u"DE", u"deutsch.ini", u"", u"DE", u"DE", u"deutsch.ini"},
      // The remembered file now holds another language: it is forgotten.
      {"a stale file", u"EN", u"deutsch.ini", u"", u"EN", u"EN", u"english.ini"},
      {"a file that is gone", u"DE", u"gone.ini", u"", u"DE", u"DE", u"deutsch.ini"},
      // Without LANG the remembered file belongs to no choice.
      {"a file without a language", u"", u"deutsch.ini", u"", u"EN", u"EN", u"english.ini"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from empty values, because the previous case's selection wrote LANG and
    // LANG_.
    TearDown();
    if (!c.userLang.empty()) user_.WriteString(u"LANG", c.userLang);
    if (!c.userFile.empty()) user_.WriteString(u"LANG_", c.userFile);
    if (!c.machineLang.empty()) machine_.WriteString(u"LANG", c.machineLang);

    CLang lang;
    LogCapture log;
    ASSERT_TRUE(mirelo::SelectAddinLanguage(lang, Folder()));
    EXPECT_EQ(lang.LangId(), c.loaded);
    EXPECT_EQ(lang.Prefix(), u"Mirelo.dll");
    EXPECT_EQ(UserValue(u"LANG"), c.lang);
    EXPECT_EQ(UserValue(u"LANG_"), c.file);
    EXPECT_TRUE(log.Records().empty());
  }
}

// With no file for FR the add-in loads nothing, keeps LANG, and writes LANG_ as an empty string
// instead of deleting it.
TEST_F(LangSelection, WithoutAFileForTheLanguageTheAddinGoesOnEmpty) {
  user_.WriteString(u"LANG", u"FR");
  user_.WriteString(u"LANG_", u"english.ini");
  CLang lang;
  LogCapture log;
  EXPECT_FALSE(mirelo::SelectAddinLanguage(lang, Folder()));
  EXPECT_FALSE(lang.IsLoaded());
  EXPECT_EQ(UserValue(u"LANG"), u"FR");
  EXPECT_EQ(UserValue(u"LANG_"), u"");
  const auto records = log.Records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].source, "CConnect::OnConnection");
  EXPECT_EQ(records[0].text, "cant find lang file for lang=FR");
}

// Without a folder the add-in searches beside its own module, here the test program, and finds the
// shipped file Mirelo.de.ini; only the file name is remembered.
TEST_F(LangSelection, TheAddinLooksBesideItsOwnModule) {
  user_.WriteString(u"LANG", u"de");
  CLang lang;
  ASSERT_TRUE(mirelo::SelectAddinLanguage(lang));
  EXPECT_EQ(lang.FilePath(), mirelo::test::ProgramFolder() + u"\\Mirelo.de.ini");
  EXPECT_EQ(UserValue(u"LANG"), u"DE");
  EXPECT_EQ(UserValue(u"LANG_"), u"Mirelo.de.ini");
}

// Collects what the launcher logs; Sink captures this, so the LauncherLog must outlive every CLang
// and every call that was given its sink.
struct LauncherLog {
  struct Line {
    int level;
    std::string source, text;
  };
  std::vector<Line> lines;
  mirelo::launcher::LogLine Sink() {
    return [this](int level, const char* source, const std::string& text) {
      lines.push_back({level, source, text});
    };
  }
};

// Texts are read from [MireloLauncher.exe], with a non-empty section appended as ".SUB", and an
// empty section counts as none. A buffer of 6 holds "Start" plus its terminator, and each failing
// case here leaves the buffer empty and logs one line.
TEST_F(LangSelection, TheLauncherReadsItsTextsIntoTheCallersBuffer) {
  user_.WriteString(u"LANG", u"en");
  LauncherLog log;
  mirelo::launcher::CLang lang(log.Sink());
  ASSERT_TRUE(mirelo::launcher::InitLang(lang, Folder(), log.Sink()));
  EXPECT_EQ(lang.LangId(), u"EN");

  const struct {
    const wchar_t* key;
    const wchar_t* section;
    size_t size;
    std::wstring text;
    std::string logged;
  } cases[] = {
      {L"IDS_PROMPT", nullptr, 128, L"Start Outlook?", ""},
      {L"IDS_PROMPT", L"", 128, L"Start Outlook?", ""},
      {L"IDS_PROMPT", nullptr, 6, L"Start", ""},
      {L"IDS_EMPTY", nullptr, 128, L"",
       "value(key=\"IDS_EMPTY\", section=\"MireloLauncher.exe\") is empty or not found"},
      {L"IDS_MISSING", L"SUB", 128, L"",
       "value(key=\"IDS_MISSING\", section=\"MireloLauncher.exe.SUB\") is empty or not found"},
      {nullptr, nullptr, 128, L"", "assert - key is null"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.logged);
    log.lines.clear();
    // Filled with '?' so that reading up to the first null shows exactly what GetText wrote and
    // terminated.
    std::wstring buffer(c.size, L'?');
    lang.GetText(c.key, c.section, buffer.data(), buffer.size());
    EXPECT_EQ(std::wstring(buffer.c_str()), c.text);
    if (c.logged.empty()) {
      EXPECT_TRUE(log.lines.empty());
    } else {
      ASSERT_EQ(log.lines.size(), 1u);
      EXPECT_EQ(log.lines[0].source, "CLang.GetText");
      EXPECT_EQ(log.lines[0].text, c.logged);
    }
  }

  // Neither a section nor a prefix: nothing loaded.
  mirelo::launcher::CLang empty(log.Sink());
  log.lines.clear();
  wchar_t buffer[16] = L"?";
  // A launcher CLang that InitLang never set up has no section to read from.
  empty.GetText(L"IDS_TITLE", nullptr, buffer, 16);
  EXPECT_EQ(std::wstring(buffer), L"");
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0].text, "assert - section is empty");
}

// With no folder given, the launcher reads beside its program, and with no LANG value set it still
// finds a file holding IDS_TITLE.
TEST_F(LangSelection, TheLauncherLooksBesideItsProgram) {
  LauncherLog log;
  mirelo::launcher::CLang lang(log.Sink());
  ASSERT_TRUE(mirelo::launcher::InitLang(lang, log.Sink()));
  wchar_t title[128];
  lang.GetText(L"IDS_TITLE", nullptr, title, 128);
  EXPECT_EQ(std::wstring(title), L"Mirelo");
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(LangSelection, TheLauncherLogsALanguageWithoutAFile) {
  machine_.WriteString(u"LANG", u"IT");
  LauncherLog log;
  mirelo::launcher::CLang lang(log.Sink());
  // IT comes from the machine's value; no file matches it, so InitLang fails and logs under its
  // own name.
  EXPECT_FALSE(mirelo::launcher::InitLang(lang, Folder(), log.Sink()));
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0].source, "InitLang");
  EXPECT_EQ(log.lines[0].text, "cant find lang file for lang=IT");
  // The launcher never remembers a file.
  EXPECT_EQ(UserValue(u"LANG_"), u"<absent>");
}

}  // namespace
