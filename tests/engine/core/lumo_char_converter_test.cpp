/*
 * Tests LumoCharConverter, which maps charset names and list names to code pages through a
 * SupportedEncodingsList and converts text between UTF-16 and bytes. Charset names are matched
 * without case, list names exactly, the empty name means the ANSI code page, and unknown names
 * give kCodePageNone. Selecting by either name sets the current charset that ToBytes falls back
 * on. Conversions return kConvertOk, kConvertNoEntry or kConvertFailed, empty the output on
 * failure and log a warning when characters are replaced. The last two tests load the shipped list
 * and round-trip sample texts and single bytes through each of its code pages.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/core/lumo_char_converter.h"
#include "platform/code_page.h"
#include "platform/utf.h"
#include "tests/support/log_capture.h"
#include "tests/support/recording_user_interface.h"
#ifndef _WIN32
#include "platform/ansi_code_page_native.h"
#endif

namespace {

using mirelo::kCodePageAnsi;
using mirelo::kCodePageNone;
using mirelo::kConvertFailed;
using mirelo::kConvertNoEntry;
using mirelo::kConvertOk;
using mirelo::LumoCharConverter;
using mirelo::SupportedEncodingsList;
using mirelo::test::LogCapture;

// Two entries share code page 936, to test which name wins, and 12345 is the code page the failure
// test expects conversions to fail on.
SupportedEncodingsList TestList() {
  return SupportedEncodingsList({{u"Western", u"windows-1252", 1252},
                                 {u"Unicode", u"UTF-8", 65001},
                                 {u"Chinese (GB2312)", u"GB2312", 936},
                                 {u"Chinese (GBK)", u"GBK", 936},
                                 {u"Not on any system", u"x-none", 12345}});
}

// What the system's ANSI code page makes of a text: natively the tests pretend to be
// a Western system; on Windows it is whatever GetACP says.
class LumoCharConverterTest : public ::testing::Test {
 protected:
#ifndef _WIN32
  // Fixing the native ANSI code page at 1252 keeps the ANSI cases repeatable; TearDown sets it to
  // UTF-8 again.
  void SetUp() override { platform::ansi_code_page::Set(1252); }
  void TearDown() override { platform::ansi_code_page::Set(platform::kCodePageUtf8); }
#endif
  // Expected ANSI bytes come from the platform encoder, so the checks hold whatever ANSI code page
  // is in effect.
  static std::string InAnsi(std::u16string_view text) {
    std::string bytes;
    platform::EncodeCodePage(platform::AnsiCodePage(), text, bytes);
    return bytes;
  }

  LogCapture quiet;  // records of tests that do not read them stay out of the user's log
  // Built anew for each test, so every test starts with the ANSI default as the current charset.
  LumoCharConverter converter{TestList()};
};

TEST_F(LumoCharConverterTest, LooksUpCodePagesAndNames) {
  EXPECT_EQ(converter.CodePageOfCharset(u"windows-1252"), 1252);
  EXPECT_EQ(converter.CharsetNameOf(65001), u"UTF-8");
  EXPECT_EQ(converter.CodePageOfListName(u"Western"), 1252);

  // The empty name is the ANSI code page; a name not in the list is no entry.
  EXPECT_EQ(converter.CodePageOfCharset(u""), kCodePageAnsi);
  EXPECT_EQ(converter.CodePageOfListName(u""), kCodePageAnsi);
  EXPECT_EQ(converter.CodePageOfCharset(u"ISO-8859-5"), kCodePageNone);
  EXPECT_EQ(converter.CodePageOfListName(u"Cyrillic"), kCodePageNone);
  // Code pages with no list entry, ANSI included, give an empty charset name.
  EXPECT_EQ(converter.CharsetNameOf(kCodePageAnsi), u"");
  EXPECT_EQ(converter.CharsetNameOf(kCodePageNone), u"");
  EXPECT_EQ(converter.CharsetNameOf(1251), u"");
  EXPECT_TRUE(converter.IsEmptyName(u""));
  EXPECT_FALSE(converter.IsEmptyName(u" "));

  // Charset names are case-insensitive, as files write them; list names are ours
  // and exact.
  EXPECT_EQ(converter.CodePageOfCharset(u"utf-8"), 65001);
  EXPECT_EQ(converter.CodePageOfCharset(u"Windows-1252"), 1252);
  EXPECT_EQ(converter.CodePageOfListName(u"western"), kCodePageNone);

  // Two entries for one code page: both names find it, the first names it.
  EXPECT_EQ(converter.CodePageOfCharset(u"GBK"), 936);
  // Both names find 936, but CharsetNameOf returns the first entry's name, GB2312.
  EXPECT_EQ(converter.CodePageOfCharset(u"GB2312"), 936);
  EXPECT_EQ(converter.CharsetNameOf(936), u"GB2312");
}

TEST_F(LumoCharConverterTest, SelectionSetsTheCurrentCharset) {
  // Before any selection the current charset is ANSI with an empty name.
  EXPECT_EQ(converter.CurrentCodePage(), kCodePageAnsi);
  EXPECT_EQ(converter.CurrentCharsetName(), u"");

  EXPECT_EQ(converter.SelectByListName(u"Western"), 1252);
  EXPECT_EQ(converter.CurrentCharsetName(), u"windows-1252");
  EXPECT_EQ(converter.SelectByCharsetName(u"utf-8"), 65001);
  EXPECT_EQ(converter.CurrentCharsetName(), u"UTF-8");
  EXPECT_EQ(converter.SelectByListName(u"Chinese (GBK)"), 936);
  // The current name comes from the code page, so selecting the GBK entry reports GB2312.
  EXPECT_EQ(converter.CurrentCharsetName(), u"GB2312");

  LogCapture log;
  // A failed selection clears the current charset and logs a record naming the selecting method;
  // selecting the empty name succeeds as ANSI and logs nothing, hence two records.
  EXPECT_EQ(converter.SelectByCharsetName(u"x-unknown"), kCodePageNone);
  EXPECT_EQ(converter.CurrentCharsetName(), u"");
  EXPECT_EQ(converter.SelectByListName(u"Klingon"), kCodePageNone);
  EXPECT_EQ(converter.SelectByCharsetName(u""), kCodePageAnsi);
  const auto records = log.Records();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].source, "LumoCharConverter::SelectByCharsetName");
  EXPECT_EQ(records[0].text, "charset 'x-unknown' is not in the list of character sets");
  EXPECT_EQ(records[1].source, "LumoCharConverter::SelectByListName");
}

TEST_F(LumoCharConverterTest, ToBytesUsesTheNamedOrTheCurrentCharset) {
  std::string bytes;
  converter.SelectByListName(u"Unicode");
  // Without a charset argument ToBytes uses the current one, UTF-8 here; a named charset overrides
  // it.
  EXPECT_EQ(converter.ToBytes(u"caf\u00e9", bytes), kConvertOk);
  EXPECT_EQ(bytes, "caf\xC3\xA9");
  EXPECT_EQ(converter.ToBytes(u"caf\u00e9", bytes, u"windows-1252"), kConvertOk);
  EXPECT_EQ(bytes, "caf\xE9");

  // No current entry: the charset name is empty, so the text goes out in ANSI.
  converter.SelectByCharsetName(u"x-unknown");
  EXPECT_EQ(converter.ToBytes(u"caf\u00e9", bytes), kConvertOk);
  EXPECT_EQ(bytes, InAnsi(u"caf\u00e9"));
  // A named charset that is not in the list converts nothing.
  bytes = "old";
  EXPECT_EQ(converter.ToBytes(u"caf\u00e9", bytes, u"x-unknown"), kConvertNoEntry);
  EXPECT_TRUE(bytes.empty());
}

TEST_F(LumoCharConverterTest, ConversionsByCodePageAndByName) {
  std::string bytes = "old";
  std::u16string text = u"old";
  // kCodePageNone gives kConvertNoEntry in both directions and empties the output instead of
  // keeping the old content.
  EXPECT_EQ(converter.Encode(kCodePageNone, u"abc", bytes), kConvertNoEntry);
  EXPECT_TRUE(bytes.empty());
  EXPECT_EQ(converter.Decode(kCodePageNone, "abc", text), kConvertNoEntry);
  EXPECT_TRUE(text.empty());
  {
    LogCapture log;
    // The by-name forms also log an unknown name, each under its own method name.
    EXPECT_EQ(converter.DecodeByName(u"x-unknown", "abc", text), kConvertNoEntry);
    EXPECT_EQ(converter.EncodeByName(u"x-unknown", u"abc", bytes), kConvertNoEntry);
    const auto records = log.Records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].source, "LumoCharConverter::DecodeByName");
    EXPECT_EQ(records[1].source, "LumoCharConverter::EncodeByName");
  }

  // An ANSI round trip: Encode and Decode with kCodePageAnsi, then DecodeByName with the empty
  // name, which resolves to the same code page.
  EXPECT_EQ(converter.Encode(kCodePageAnsi, u"\u00e9t\u00e9", bytes), kConvertOk);
  EXPECT_EQ(bytes, InAnsi(u"\u00e9t\u00e9"));
  EXPECT_EQ(converter.Decode(kCodePageAnsi, bytes, text), kConvertOk);
  EXPECT_EQ(text, u"\u00e9t\u00e9");
  EXPECT_EQ(converter.DecodeByName(u"", bytes, text), kConvertOk);
  EXPECT_EQ(text, u"\u00e9t\u00e9");

  // Either name of code page 936 works, so text encoded as GBK decodes as GB2312.
  EXPECT_EQ(converter.EncodeByName(u"GBK", u"\u4e2d\u6587", bytes), kConvertOk);
  EXPECT_EQ(bytes, "\xD6\xD0\xCE\xC4");
  EXPECT_EQ(converter.DecodeByName(u"GB2312", bytes, text), kConvertOk);
  EXPECT_EQ(text, u"\u4e2d\u6587");
}

TEST_F(LumoCharConverterTest, LossyConversionsKeepTheRestAndLog) {
  LogCapture log;
  std::string bytes;
  std::u16string text;
  // A character windows-1252 lacks becomes '?', and the byte 0xFF, invalid in UTF-8, becomes
  // U+FFFD; both calls still return kConvertOk but leave a warning from Encode or Decode.
  EXPECT_EQ(converter.EncodeByName(u"windows-1252", u"a\u4e2db", bytes), kConvertOk);
  EXPECT_EQ(bytes, "a?b");
  EXPECT_EQ(converter.DecodeByName(u"UTF-8",
                                   "a\xFF"
                                   "b",
                                   text),
            kConvertOk);
  EXPECT_EQ(text,
            u"a\uFFFD"
            "b");
  const auto records = log.Records();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].level, "warning");
  EXPECT_EQ(records[0].source, "LumoCharConverter::Encode");
  EXPECT_EQ(records[1].level, "warning");
  EXPECT_EQ(records[1].source, "LumoCharConverter::Decode");
}

TEST_F(LumoCharConverterTest, CodePagesTheSystemLacksFailWithALogRecord) {
  LogCapture log;
  std::string bytes = "old";
  std::u16string text = u"old";
  // A listed code page the system cannot convert returns kConvertFailed, empties the output and
  // logs an error; code pages 0 and -7, not in the list, fail the same way.
  EXPECT_EQ(converter.EncodeByName(u"x-none", u"abc", bytes), kConvertFailed);
  EXPECT_TRUE(bytes.empty());
  EXPECT_EQ(converter.Decode(12345, "abc", text), kConvertFailed);
  EXPECT_TRUE(text.empty());
  EXPECT_EQ(converter.Encode(0, u"abc", bytes), kConvertFailed);
  EXPECT_EQ(converter.Decode(-7, "abc", text), kConvertFailed);
  const auto records = log.Records();
  ASSERT_EQ(records.size(), 4u);
  for (const auto& record : records) EXPECT_EQ(record.level, "error");
}

// Letters each listed code page holds, behind some ASCII (this file is UTF-8). A code
// page added to the shipped list needs its sample here.
const std::map<int32_t, std::u16string>& Samples() {
  // Each sample holds only letters its code page can encode, so an exact round trip is possible;
  // code pages of one script share a sample.
  static const std::map<int32_t, std::u16string> samples = {
      {65001, u"Grüße, Привет, 日本, 😀"},
      {1252, u"Grüße, café, œuvre, € 5"},
      {28591, u"Grüße, café, ñ, £ 5"},
      {28605, u"Grüße, café, œuvre, € 5"},
      {1250, u"Příliš žluťoučký kůň, Łódź"},
      {28592, u"Příliš žluťoučký kůň, Łódź"},
      {1251, u"Съешь же ещё"},
      {28595, u"Съешь же ещё"},
      {20866, u"Съешь же ещё"},
      {21866, u"Українська: ґ є і"},
      {1253, u"Ελληνικά ΆΈ"},
      {28597, u"Ελληνικά ΆΈ"},
      {1254, u"Türkçe: ğüşıöç İĞŞ"},
      {28599, u"Türkçe: ğüşıöç İĞŞ"},
      {1255, u"עברית ₪"},
      {28598, u"עברית"},
      {1256, u"العربية"},
      {28596, u"العربية"},
      {1257, u"ąčęėįšųūž āēīļņ"},
      {28594, u"ąčęėįšųūž āēīļņ"},
      {28603, u"ąčęėįšųūž āēīļņ"},
      {1258, u"Đđ ư ơ ă â ê ô"},
      {874, u"ภาษาไทย"},
      {932, u"日本語のテキスト、ｶﾀｶﾅ"},
      {936, u"简体中文"},
      {950, u"繁體中文"},
      {949, u"한국어 텍스트"},
  };
  return samples;
}

TEST(ShippedEncodings, EveryListedCharsetConvertsASampleTextAndBack) {
  LogCapture quiet;
  mirelo::test::RecordingUserInterface ui;
  // The shipped list is read from its default file; any message sent to the user interface means
  // loading went wrong.
  LumoCharConverter converter(SupportedEncodingsList(SupportedEncodingsList::DefaultFile(), ui));
  ASSERT_TRUE(ui.messages.empty());
  // Opened after loading, so the final check reads only records from the conversions below.
  LogCapture log;
  for (const auto& entry : converter.Encodings()) {
    const std::string charset = platform::ToUtf8(entry.charsetName);
    SCOPED_TRACE(charset);
    // A code page the system lacks is reported, but the loop still tries to convert with it.
    EXPECT_TRUE(platform::IsCodePageAvailable(static_cast<uint32_t>(entry.codePage)))
        << "code page " << entry.codePage << " is not available on this system";
    const auto sample = Samples().find(entry.codePage);
    ASSERT_NE(sample, Samples().end()) << "no sample text for code page " << entry.codePage;
    // The ASCII prefix with separators and quotes is added to every sample, so punctuation must
    // also survive each code page.
    const std::u16string text = u"Meeting; room 4, \"A\": " + sample->second;

    std::string bytes;
    EXPECT_EQ(converter.EncodeByName(entry.charsetName, text, bytes), kConvertOk);
    std::u16string back;
    EXPECT_EQ(converter.DecodeByName(entry.charsetName, bytes, back), kConvertOk);
    EXPECT_EQ(back, text) << platform::ToUtf8(back);
    // The sample is made of letters the code page holds: nothing may be replaced.
    EXPECT_EQ(bytes.find('?'), std::string::npos);
  }
  // Exact conversions log nothing.
  EXPECT_TRUE(log.Records().empty()) << log.Raw();
}

// Every single byte that a listed code page decodes on its own comes back as the same
// byte: a converter bound to the wrong table breaks this somewhere.
TEST(ShippedEncodings, SingleBytesRoundTripInEveryListedCodePage) {
  LogCapture quiet;
  mirelo::test::RecordingUserInterface ui;
  const SupportedEncodingsList list(SupportedEncodingsList::DefaultFile(), ui);
  // Only the list is needed; conversion goes straight to the platform functions, bypassing the
  // converter.
  for (const auto& entry : list.Entries()) {
    const auto codePage = static_cast<uint32_t>(entry.codePage);
    // Counts the bytes that round-trip; the check after the loop needs at least 95, the number of
    // bytes from 0x20 to 0x7E.
    int roundTrips = 0;
    // Bytes below 0x20 are not tried.
    for (int value = 0x20; value <= 0xFF; ++value) {
      const std::string byte(1, static_cast<char>(value));
      std::u16string text;
      // Bytes that decode inexactly or to more than one UTF-16 unit are skipped and not counted.
      if (platform::DecodeCodePage(codePage, byte, text) != platform::CodePageConversion::kExact ||
          text.size() != 1)
        continue;
      std::string back;
      EXPECT_EQ(platform::EncodeCodePage(codePage, text, back),
                platform::CodePageConversion::kExact)
          << "code page " << codePage << " byte " << value;
      EXPECT_EQ(back, byte) << "code page " << codePage << " byte " << value;
      ++roundTrips;
    }
    // At least printable ASCII.
    EXPECT_GE(roundTrips, 95) << "code page " << codePage;
  }
}

}  // namespace
