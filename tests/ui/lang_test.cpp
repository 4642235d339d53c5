// The add-in's language files under Wine, through Windows' own private-profile reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/utf.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"
#include "tests/ui/lang_files.h"
#include "ui/lang.h"

namespace {

using mirelo::CLang;
using mirelo::test::LogCapture;
using mirelo::test::PathText;
using mirelo::test::TempDir;
using mirelo::test::VersionBlock;
using mirelo::test::WriteLangFile;

// Gives each test its own temporary folder, since gtest builds a new fixture for every test. Write
// stores a language file in it and returns the path as UTF-16 text, the form CLang takes and
// reports back.
class LangTest : public ::testing::Test {
 protected:
  std::u16string Write(const std::string& name, const std::u16string& text) {
    WriteLangFile(dir_ / name, text);
    // Returning the path as text lets tests compare it directly with FilePath() and with the paths
    // the scan lists.
    return PathText(dir_ / name);
  }
  // Tests join file names to this with a single backslash and compare the result with the scan's
  // paths.
  std::u16string Folder() const { return PathText(dir_.path()); }

  TempDir dir_;
};

// A file passes Load when its version block has the signature, a non-empty lang and a langid. The
// object then keeps the full path, the bare file name, both names and the section prefix it was
// given.
TEST_F(LangTest, LoadTakesAFileWithOurSignatureAndBothNames) {
  const std::u16string path = Write("de.ini", VersionBlock(u"Deutsch", u"DE"));
  CLang lang;
  // The prefix chooses the sections texts come from. With "Mirelo.dll", GetText with no section
  // reads [Mirelo.dll], and section S reads [Mirelo.dll.S].
  ASSERT_TRUE(lang.Load(path, u"Mirelo.dll"));
  EXPECT_EQ(lang.FilePath(), path);
  EXPECT_EQ(lang.FileName(), u"de.ini");
  EXPECT_EQ(lang.Lang(), u"Deutsch");
  EXPECT_EQ(lang.LangId(), u"DE");
  EXPECT_EQ(lang.Prefix(), u"Mirelo.dll");

  // The signature compares without case.
  const std::u16string lower =
      Write("lower.ini", u"[VERSION]\nSignature=tavrin.langinifile\nlang=English\nlangid=EN\n");
  // Loading the same object again replaces everything, prefix included. Section and key names are
  // written in other cases here too, so those lookups must ignore case as well.
  EXPECT_TRUE(lang.Load(lower, u""));
  EXPECT_EQ(lang.Prefix(), u"");
}

// Each bad file is loaded straight after a good one, so the test proves a failed Load clears what
// the good file left, not just that a fresh object is empty. The binary case passes its length,
// 10, because the literal holds NULs that would otherwise end the string early.
TEST_F(LangTest, LoadRefusesWhatIsNotALanguageFileAndEmptiesTheObject) {
  const struct {
    const char* name;
    std::u16string text;
  } cases[] = {
      {"no version block", u"[Mirelo.dll]\nIDS_YES=Yes\n"},
      {"no signature", u"[version]\nlang=English\nlangid=EN\n"},
      {"another signature", u"[version]\nsignature=Tavrin.LangIniFileX\nlang=English\nlangid=EN\n"},
      {"empty lang", u"[version]\nsignature=Tavrin.LangIniFile\nlang=\nlangid=EN\n"},
      {"no langid", u"[version]\nsignature=Tavrin.LangIniFile\nlang=English\n"},
      {"empty", u""},
      {"binary", std::u16string(u"\u0000\u00ff[\u0001\ufffe=\n\u0000]", 10)},
  };
  CLang lang;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // good.ini is rewritten under the same name every round, so the good state is fresh each time.
    ASSERT_TRUE(lang.Load(Write("good.ini", VersionBlock(u"English", u"EN")), u"Mirelo.dll"));
    // The case name, spaces and all, becomes the file name, so each bad file lies beside the good
    // one.
    EXPECT_FALSE(lang.Load(Write(std::string(c.name) + ".ini", c.text), u"Mirelo.dll"));
    EXPECT_FALSE(lang.IsLoaded());
    EXPECT_EQ(lang.LangId(), u"");
    EXPECT_EQ(lang.Prefix(), u"");
  }
  // A path to no file fails the same way.
  EXPECT_FALSE(lang.Load(Folder() + u"\\missing.ini", u"Mirelo.dll"));
}

// Only files that match the mask and would pass Load are listed. A wrong signature, a .txt file
// and a folder whose name matches the mask are all left out.
TEST_F(LangTest, TheScanListsOnlyLanguageFilesMatchingTheMask) {
  Write("en.ini", VersionBlock(u"English", u"EN"));
  Write("de.ini", VersionBlock(u"Deutsch", u"DE"));
  Write("broken.ini", u"[version]\nsignature=Other\nlang=x\nlangid=X\n");
  Write("fr.txt", VersionBlock(u"Français", u"FR"));
  std::filesystem::create_directory(dir_ / "folder.ini");

  const auto files = CLang::FindLangFiles(Folder(), u"*.ini");
  ASSERT_EQ(files.size(), 2u);
  std::vector<std::u16string> ids;
  for (const auto& file : files) {
    ids.push_back(file.langid);
    // Each entry's path is the folder, a backslash and the file name. The langid tells which of
    // the two files the entry must be.
    EXPECT_EQ(file.path, Folder() + u"\\" + (file.langid == u"EN" ? u"en.ini" : u"de.ini"));
  }
  // Sorted because the test does not rely on the order in which the scan returns files.
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<std::u16string>{u"DE", u"EN"}));
  // No match, or a folder that does not exist, gives an empty list rather than an error.
  EXPECT_TRUE(CLang::FindLangFiles(Folder(), u"*.none").empty());
  EXPECT_TRUE(CLang::FindLangFiles(Folder() + u"\\missing", u"*.ini").empty());
}

// "de" matches both "DE" and "de". The expected file is whichever the scan lists first, so the
// test holds whatever order the folder yields.
TEST_F(LangTest, LoadByLangTakesTheFirstFileOfTheLanguageWithoutRegardToCase) {
  Write("a.ini", VersionBlock(u"Deutsch", u"DE"));
  Write("b.ini", VersionBlock(u"Deutsch (Schweiz)", u"de"));
  Write("c.ini", VersionBlock(u"English", u"EN"));
  const auto files = CLang::FindLangFiles(Folder(), u"*.ini");
  const auto first = std::find_if(files.begin(), files.end(), [](const auto& file) {
    return file.langid == u"DE" || file.langid == u"de";
  });
  ASSERT_NE(first, files.end());

  CLang lang;
  ASSERT_TRUE(lang.LoadByLang(u"de", Folder(), u"*.ini", u"Mirelo.dll"));
  EXPECT_EQ(lang.FilePath(), first->path);
  EXPECT_EQ(lang.Prefix(), u"Mirelo.dll");

  // With no file for the language, LoadByLang fails and leaves the object unloaded.
  EXPECT_FALSE(lang.LoadByLang(u"FR", Folder(), u"*.ini", u"Mirelo.dll"));
  EXPECT_FALSE(lang.IsLoaded());
}

TEST_F(LangTest, TextsResolveEscapesAndTellEmptyFromMissing) {
  const std::u16string longValue(5000, u'w');
  CLang lang;
  // The last section is [Mirelo.dll.IDD_PAGE], so it is reached with section "IDD_PAGE" under this
  // prefix.
  ASSERT_TRUE(lang.Load(Write("en.ini", VersionBlock(u"English", u"EN") +
                                            u"[Mirelo.dll]\n"
                                            u"IDS_PLAIN=Export Calendar\n"
                                            u"IDS_ESCAPES=a\\\\b\\tc\n"
                                            u"IDS_LINES=first\\nsecond\n"
                                            u"IDS_EMPTY=\n"
                                            u"IDS_UMLAUT=Über Geschäftliches\n"
                                            u"IDS_LONG=" +
                                            longValue +
                                            u"\n"
                                            u"[Mirelo.dll.IDD_PAGE]\n"
                                            u"CAPTION=Page\n"),
                        u"Mirelo.dll"));
  const struct {
    std::u16string key, section, text;
    bool found;
  } cases[] = {
      {u"IDS_PLAIN", u"", u"Export Calendar", true},
      {u"IDS_ESCAPES", u"", u"a\\b\tc", true},
      {u"IDS_LINES", u"", u"first\nsecond", true},
      {u"IDS_EMPTY", u"", u"", true},
      {u"IDS_UMLAUT", u"", u"Über Geschäftliches", true},
      // The reader gives at most 4095 characters.
      {u"IDS_LONG", u"", longValue.substr(0, 4095), true},
      {u"ids_plain", u"", u"Export Calendar", true},
      {u"CAPTION", u"IDD_PAGE", u"Page", true},
      {u"IDS_MISSING", u"", u"", false},
      {u"IDS_PLAIN", u"IDD_PAGE", u"", false},
      {u"CAPTION", u"IDD_OTHER", u"", false},
  };
  // Each case is read twice. The form that reports found must log nothing even on a miss. The
  // two-argument form logs exactly one record for a miss and none for a hit.
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.key + u" " + c.section));
    LogCapture log;
    // found starts as the opposite of the expected result, so the check proves GetText writes it
    // on hits and misses alike. IDS_EMPTY shows found is true with empty text, and ids_plain shows
    // keys match without case.
    bool found = !c.found;
    EXPECT_EQ(lang.GetText(c.key, c.section, found), c.text);
    EXPECT_EQ(found, c.found);
    EXPECT_TRUE(log.Records().empty());
    EXPECT_EQ(lang.GetText(c.key, c.section), c.text);
    EXPECT_EQ(log.Records().size(), c.found ? 0u : 1u);
  }

  LogCapture log;
  // The logged section is the full name, built from the prefix, a dot and the section.
  lang.GetText(u"IDS_MISSING", u"IDD_PAGE");
  const auto records = log.Records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].source, "CLang.text");
  EXPECT_EQ(records[0].text,
            "value(key=\"IDS_MISSING\", section=\"Mirelo.dll.IDD_PAGE\") is not exists");
}

// A value is read as a sum of signed terms. Empty, digitless or missing values give the default
// silently. Only a value that has digits but is no valid sum is logged.
TEST_F(LangTest, IntegersAreSumsAndOnlyAnInvalidOneIsLogged) {
  const std::u16string path = Write("en.ini", VersionBlock(u"English", u"EN") +
                                                  u"[Mirelo.dll.IDD_PAGE]\n"
                                                  u"A=10-3\n"
                                                  u"B=+ 4\n"
                                                  u"C=5 5\n"
                                                  u"D=none\n"
                                                  u"E=\n"
                                                  u"F=-20\n");
  CLang lang;
  ASSERT_TRUE(lang.Load(path, u"Mirelo.dll"));
  const struct {
    std::u16string key;
    int32_t value;
    bool logged;
  } cases[] = {
      {u"A", 7, false},  {u"B", 4, false},   {u"C", 99, true},        {u"D", 99, false},
      {u"E", 99, false}, {u"F", -20, false}, {u"MISSING", 99, false},
  };
  // "10-3" gives 7 and "+ 4" gives 4. "5 5" is two numbers with no sign between them, so it
  // returns the default 99 and logs once. "none" and "" have no digit, so they give 99 without a
  // record.
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.key));
    LogCapture log;
    EXPECT_EQ(lang.integer(c.key, u"IDD_PAGE", 99), c.value);
    const auto records = log.Records();
    ASSERT_EQ(records.size(), c.logged ? 1u : 0u);
    if (c.logged) {
      // The record names the raw value, the file path, the full section name and the key.
      EXPECT_EQ(records[0].text, "Invalid value(5 5) for \"" + platform::ToUtf8(path) +
                                     "\"::[Mirelo.dll.IDD_PAGE]\\C");
    }
  }
}

// A never-loaded object reports found as false, and integer returns the given default. Only the
// two-argument GetText logs, so exactly one record is expected.
TEST_F(LangTest, AnEmptyObjectFindsNothing) {
  CLang lang;
  LogCapture log;
  bool found = true;
  EXPECT_EQ(lang.GetText(u"IDS_APP_TITLE", u"", found), u"");
  EXPECT_FALSE(found);
  EXPECT_EQ(lang.integer(u"X.DLEFT", u"IDD_PAGE", 5), 5);
  EXPECT_EQ(lang.GetText(u"IDS_APP_TITLE"), u"");
  EXPECT_EQ(log.Records().size(), 1u);
}

TEST_F(LangTest, HostileFilesGiveDefaultsNeverACrash) {
  // Ten megabytes in one value, keys with characters an INI file does not expect,
  // lines without "=", and a second [version] block.
  std::u16string text = VersionBlock(u"English", u"EN") + u"[Mirelo.dll]\nIDS_HUGE=";
  // 10 * 1024 * 1024 / 2 is 5,242,880 characters, ten megabytes at two bytes a character.
  text.append(10 * 1024 * 1024 / 2, u'x');
  text +=
      u"\n"
      u"IDS_BEFORE=before\n"
      u"=no key\n"
      u"k]e[y=bracketed\n"
      u"key with blanks = spaced \n"
      u"IDS_\u65e5\u672c=nihon\n"
      u"just a line\n"
      u"IDS_AFTER=after\n";
  CLang lang;
  ASSERT_TRUE(lang.Load(Write("hostile.ini", text), u"Mirelo.dll"));
  // The huge value is cut to 4095 characters as before. The keys after it still read, so the
  // reader finds the end of that line.
  EXPECT_EQ(lang.GetText(u"IDS_HUGE"), std::u16string(4095, u'x'));
  EXPECT_EQ(lang.GetText(u"IDS_BEFORE"), u"before");
  // Blanks around the key and the value are dropped: " = spaced " yields "spaced" under the key
  // "key with blanks".
  EXPECT_EQ(lang.GetText(u"key with blanks"), u"spaced");
  EXPECT_EQ(lang.GetText(u"IDS_\u65e5\u672c"), u"nihon");
  EXPECT_EQ(lang.GetText(u"k]e[y"), u"bracketed");
  EXPECT_EQ(lang.GetText(u"IDS_AFTER"), u"after");
  // A value of only letters has no digit, so integer returns the default 3.
  EXPECT_EQ(lang.integer(u"IDS_HUGE", u"", 3), 3);

  // Bytes that are no text at all: not a language file, and the scan passes it by.
  mirelo::test::WriteFile(dir_ / "raw.ini", std::string("\x00\x01\xff\xfe\x80[\x00=\n\x9c", 10));
  EXPECT_FALSE(lang.Load(PathText(dir_ / "raw.ini"), u"Mirelo.dll"));
  // Of the two .ini files, only hostile.ini passes, so the raw one is skipped by the scan.
  EXPECT_EQ(CLang::FindLangFiles(Folder(), u"*.ini").size(), 1u);
}

}  // namespace
