/*
 * Checks how SupportedEncodingsList reads a list file of lines of the form name, charset and code
 * page separated by bars. The tests write each file into a temporary directory and watch the
 * recording user interface and the log capture. A good list keeps its entries in file order and
 * shows nothing. A bad line, a list without entries or an unreadable file turns the whole list
 * into the single UTF-8 fallback entry, with one warning shown and one logged. An entry whose code
 * page cannot convert is dropped alone.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/default_strings.h"
#include "engine/core/supported_encodings_list.h"
#include "tests/support/log_capture.h"
#include "tests/support/recording_user_interface.h"
#include "tests/support/temp_dir.h"

namespace {

using mirelo::SupportedEncoding;
using mirelo::SupportedEncodingsList;
using mirelo::test::LogCapture;
using mirelo::test::RecordingUserInterface;
using mirelo::test::TempDir;

// The two entries, in this order, that every well-formed file in the first test must yield.
const std::vector<SupportedEncoding> kTwo = {{u"Western", u"windows-1252", 1252},
                                             {u"Unicode", u"UTF-8", 65001}};

TEST(SupportedEncodingsList, ReadsEntriesInFileOrderWhateverTheLineEnds) {
  LogCapture quiet;
  struct Case {
    const char* name;
    std::string content;
  };
  // Line ends may be LF, CR LF or CR, with or without a final one. Empty lines, leading or
  // repeated separators, a UTF-8 byte-order mark and blanks around tokens are ignored, and only
  // the first three tokens of a line are read.
  const Case cases[] = {
      {"LF", "Western|windows-1252|1252\nUnicode|UTF-8|65001\n"},
      {"CR LF, no final line end", "Western|windows-1252|1252\r\nUnicode|UTF-8|65001"},
      {"CR", "Western|windows-1252|1252\rUnicode|UTF-8|65001\r"},
      {"empty lines", "\n\r\nWestern|windows-1252|1252\n\n\r\rUnicode|UTF-8|65001\n\n"},
      {"runs of separators", "||Western|||windows-1252|1252|\nUnicode||UTF-8||65001"},
      {"byte-order mark", "\xEF\xBB\xBFWestern|windows-1252|1252\nUnicode|UTF-8|65001"},
      {"blanks around tokens", "Western | windows-1252 |1252\n\tUnicode|UTF-8|65001 \n"},
      {"a fourth token is not read", "Western|windows-1252|1252|extra\nUnicode|UTF-8|65001"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    mirelo::test::WriteFile(dir / "list.txt", c.content);
    RecordingUserInterface ui;
    const SupportedEncodingsList list(dir / "list.txt", ui);
    EXPECT_EQ(list.Entries(), kTwo);
    EXPECT_FALSE(list.IsFallback());
    EXPECT_TRUE(ui.messages.empty());
  }
}

// The name bytes are read as UTF-8 and stored as UTF-16, so the two-byte sequence in the file
// becomes one character of the name.
TEST(SupportedEncodingsList, NamesKeepTheirNonAsciiCharacters) {
  LogCapture quiet;
  TempDir dir;
  mirelo::test::WriteFile(dir / "list.txt",
                          "Kyrillisch (\xC3\x9C"
                          "bersicht)|KOI8-R|20866\n");
  RecordingUserInterface ui;
  const SupportedEncodingsList list(dir / "list.txt", ui);
  ASSERT_EQ(list.Entries().size(), 1u);
  EXPECT_EQ(list.Entries()[0].listName, u"Kyrillisch (\u00dcbersicht)");
}

// Shared checks for a list that fell back. It must hold exactly the UTF-8 entry and show exactly
// one warning, with the default not-found text and the application title. There must also be
// exactly one warning log record from the constructor whose text contains the given reason.
void ExpectFallback(const SupportedEncodingsList& list, const RecordingUserInterface& ui,
                    const LogCapture& log, const std::string& reason) {
  EXPECT_TRUE(list.IsFallback());
  EXPECT_EQ(list.Entries(), std::vector<SupportedEncoding>{SupportedEncodingsList::Utf8Entry()});
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, mirelo::DefaultString("IDS_ERR_ENC_FILE_NOT_FOUND"));
  EXPECT_EQ(ui.messages[0].title, mirelo::DefaultString("IDS_APP_TITLE"));
  EXPECT_EQ(ui.messages[0].kind, mirelo::MessageKind::kWarning);
  const auto records = log.Records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].level, "warning");
  EXPECT_EQ(records[0].source, "SupportedEncodingsList::SupportedEncodingsList");
  EXPECT_NE(records[0].text.find(reason), std::string::npos) << records[0].text;
}

TEST(SupportedEncodingsList, ABadLineMakesTheWholeListFallBackToUtf8) {
  struct Case {
    std::string badLine;
  };
  // Each line is refused for a different reason: fewer than three tokens, or a code page that is
  // zero, signed, not plain decimal, or above 2147483647 (2147483648 is one past the largest
  // int32). The name may also not be UTF-8, or the name and charset may be blank.
  const Case cases[] = {
      {"Broken|x"},
      {"Only|two||"},
      {"Zero|windows-1252|0"},
      {"Negative|windows-1252|-1252"},
      {"Signed|windows-1252|+1252"},
      {"Letters|windows-1252|12a"},
      {"Hex|windows-1252|0x4E4"},
      {"Too large|windows-1252|2147483648"},
      {"Far too large|windows-1252|99999999999999999999"},
      {"Western \xE9|windows-1252|1252"},  // not UTF-8
      {" | |1252"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.badLine);
    TempDir dir;
    mirelo::test::WriteFile(dir / "list.txt", "Western|windows-1252|1252\r\n\r\n" + c.badLine +
                                                  "\r\nUnicode|UTF-8|65001\r\n");
    LogCapture log;
    RecordingUserInterface ui;
    const SupportedEncodingsList list(dir / "list.txt", ui);
    ExpectFallback(list, ui, log, "bad line 3");
  }
}

// Whoever uses the list takes its first entry: a list without one falls back as a
// missing file does.
TEST(SupportedEncodingsList, AnEmptyFileFallsBackToUtf8) {
  // The largest file still read: a list that size is empty lines only.
  const std::string largest(SupportedEncodingsList::kMaxFileBytes, '\n');
  // Three contents are tried: empty, line breaks only, and exactly kMaxFileBytes line breaks. The
  // size limit is inclusive, so the last file is still read and then found to hold no entry.
  for (const std::string& content : {std::string(), std::string("\r\n\n\r"), largest}) {
    TempDir dir;
    mirelo::test::WriteFile(dir / "list.txt", content);
    LogCapture log;
    RecordingUserInterface ui;
    const SupportedEncodingsList list(dir / "list.txt", ui);
    ExpectFallback(list, ui, log, "offers no character set");
  }
}

// A code page the system cannot convert with would write every text empty.
TEST(SupportedEncodingsList, AnEntryThatCannotConvertIsLeftOutWithAWarning) {
  TempDir dir;
  mirelo::test::WriteFile(
      dir / "list.txt",
      "Western|windows-1252|1252\nNowhere|x-nowhere|99999\nUnicode|UTF-8|65001\n");
  LogCapture log;
  RecordingUserInterface ui;
  // The 99999 entry is dropped while the entries around it keep their order. The list does not
  // fall back, and the one warning shown names the dropped entry.
  const SupportedEncodingsList list(dir / "list.txt", ui);
  EXPECT_FALSE(list.IsFallback());
  ASSERT_EQ(list.Entries().size(), 2u);
  EXPECT_EQ(list.Entries()[0].codePage, 1252);
  EXPECT_EQ(list.Entries()[1].codePage, 65001);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].kind, mirelo::MessageKind::kWarning);
  EXPECT_NE(ui.messages[0].text.find(u"Nowhere"), std::u16string::npos);
}

TEST(SupportedEncodingsList, AnUnreadableFileFallsBackToUtf8) {
  TempDir dir;
  // Three ways a file cannot be read: it does not exist, the path is a directory, or it is one
  // byte over kMaxFileBytes. Each fallback log text must contain the file's name.
  std::filesystem::create_directory(dir / "folder.txt");
  mirelo::test::WriteFile(dir / "huge.txt",
                          std::string(SupportedEncodingsList::kMaxFileBytes + 1, '\n'));
  for (const char* name : {"missing.txt", "folder.txt", "huge.txt"}) {
    SCOPED_TRACE(name);
    LogCapture log;
    RecordingUserInterface ui;
    const SupportedEncodingsList list(dir / name, ui);
    ExpectFallback(list, ui, log, name);
  }
}

// The list shipped beside the programs: read without complaint, UTF-8 first, and a
// character set for each language group calendar programs write.
TEST(SupportedEncodingsList, TheShippedListIsReadFromBesideTheProgram) {
  LogCapture quiet;
  RecordingUserInterface ui;
  const SupportedEncodingsList list(SupportedEncodingsList::DefaultFile(), ui);
  EXPECT_TRUE(ui.messages.empty());
  ASSERT_FALSE(list.IsFallback());
  ASSERT_FALSE(list.Entries().empty());
  EXPECT_EQ(list.Entries()[0], SupportedEncodingsList::Utf8Entry());
  // A set records only presence: each expected charset must appear in some entry, in any position.
  std::set<std::u16string> charsets;
  for (const auto& entry : list.Entries()) charsets.insert(entry.charsetName);
  for (const std::u16string expected :
       {u"windows-1252", u"ISO-8859-1", u"windows-1250", u"ISO-8859-2", u"windows-1251", u"KOI8-R",
        u"windows-1253", u"windows-1254", u"windows-1255", u"windows-1256", u"windows-1257",
        u"windows-1258", u"Shift_JIS", u"GB2312", u"GBK", u"Big5", u"EUC-KR"}) {
    EXPECT_EQ(charsets.count(expected), 1u) << std::string(expected.begin(), expected.end());
  }
}

}  // namespace
