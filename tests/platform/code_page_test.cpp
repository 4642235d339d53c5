#include <gtest/gtest.h>

#include <string>

#include "platform/code_page.h"
#include "platform/utf.h"

namespace {

using platform::CodePageConversion;

// Known bytes for one sample per table: a code page mapped to the wrong converter
// (GB2312 for 936, plain Big5 for 950, a Latin table for KOI8-R) fails here.
TEST(CodePage, ConvertsToTheBytesOfEachTableAndBack) {
  struct Case {
    uint32_t codePage;
    std::u16string text;
    std::string bytes;
  };
  const Case cases[] = {
      {65001, u"a\u00e9\u20ac\U0001F600", "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
      {1252, u"caf\u00e9 \u20ac\u2013", "caf\xE9 \x80\x96"},
      {28605, u"\u20ac\u0153", "\xA4\xBD"},
      {1250, u"\u0159\u017e", "\xF8\x9E"},
      {1251, u"\u0416\u0451", "\xC6\xB8"},
      {20866, u"\u0416\u0451", "\xF6\xA3"},
      {21866, u"\u0491\u0454", "\xAD\xA4"},
      {1253, u"\u03a9\u03ac", "\xD9\xDC"},
      {1255, u"\u05d0\u20aa", "\xE0\xA4"},
      {1256, u"\u0639", "\xDA"},
      {1257, u"\u0105\u017e", "\xE0\xFE"},
      {28603, u"\u0105\u017e", "\xE0\xFE"},
      {874, u"\u0e01", "\xA1"},
      {932, u"\u65e5\u672c\uff76\\\u2460", "\x93\xFA\x96\x7B\xB6\\\x87\x40"},  // Windows-31J
      {936, u"\u4e2d\u6587\u9555", "\xD6\xD0\xCE\xC4\xE9\x46"},  // the last is GBK only
      {950, u"\u4e2d\u6587\u20ac", "\xA4\xA4\xA4\xE5\xA3\xE1"},  // the euro is Microsoft's
      {949, u"\ud55c\uad6d\uac02", "\xC7\xD1\xB1\xB9\x81\x41"},  // the last is UHC only
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.codePage);
    std::string bytes;
    EXPECT_EQ(platform::EncodeCodePage(c.codePage, c.text, bytes), CodePageConversion::kExact);
    EXPECT_EQ(bytes, c.bytes);
    std::u16string text;
    EXPECT_EQ(platform::DecodeCodePage(c.codePage, c.bytes, text), CodePageConversion::kExact);
    EXPECT_EQ(text, c.text);
  }
}

TEST(CodePage, CharactersWithoutCounterpartBecomeTheDefaultCharacter) {
  struct Case {
    uint32_t codePage;
    std::u16string text;
    std::string bytes;
  };
  const Case cases[] = {
      {1252, u"a\u4e2db", "a?b"},
      {1251, u"\u05d0\u0416", "?\xC6"},
      {932, u"x\u0416\u20acy", "x\x84\x47?y"},
      {1252, u"a\U0001F600b", "a??b"},  // as on Windows: one for each half of the pair
      {65001, std::u16string{u'a', char16_t(0xDC00), u'b'},
       "a\xEF\xBF\xBD"
       "b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.codePage);
    std::string bytes;
    EXPECT_EQ(platform::EncodeCodePage(c.codePage, c.text, bytes), CodePageConversion::kReplaced);
    EXPECT_EQ(bytes, c.bytes);
  }
}

TEST(CodePage, InvalidBytesAreReplacedAndTheRestIsKept) {
  struct Case {
    uint32_t codePage;
    std::string bytes;
  };
  // UTF-8 marks each damaged place with U+FFFD; the double-byte tables put their own
  // default character there on Windows.
  const Case cases[] = {
      {65001,
       "ab\xFF"
       "cd"},
      {65001, "ab\xE2\x82"},  // cut at the end
      {932, "ab\x81"},        // a lead byte without its trail byte
      {936, "ab\x81"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.codePage);
    std::u16string text;
    EXPECT_EQ(platform::DecodeCodePage(c.codePage, c.bytes, text), CodePageConversion::kReplaced);
    EXPECT_EQ(text.substr(0, 2), u"ab");
    EXPECT_GE(text.size(), 3u);
    if (c.codePage == 65001) {
      EXPECT_NE(text.find(u'\uFFFD'), std::u16string::npos);
    }
  }
  // A replacement character that stands in the input is no replacement.
  std::u16string text;
  EXPECT_EQ(platform::DecodeCodePage(65001, "\xEF\xBF\xBD", text), CodePageConversion::kExact);
  EXPECT_EQ(text, u"\uFFFD");
}

TEST(CodePage, UnknownCodePagesConvertNothing) {
  EXPECT_FALSE(platform::IsCodePageAvailable(12345));
  EXPECT_TRUE(platform::IsCodePageAvailable(1252));
  std::string bytes = "old";
  EXPECT_EQ(platform::EncodeCodePage(12345, u"text", bytes), CodePageConversion::kUnavailable);
  EXPECT_TRUE(bytes.empty());
  std::u16string text = u"old";
  EXPECT_EQ(platform::DecodeCodePage(12345, "text", text), CodePageConversion::kUnavailable);
  EXPECT_TRUE(text.empty());
}

TEST(CodePage, EmptyAndLongValues) {
  std::string bytes = "old";
  EXPECT_EQ(platform::EncodeCodePage(1252, u"", bytes), CodePageConversion::kExact);
  EXPECT_TRUE(bytes.empty());

  // Long enough for the output to outgrow its first buffer, with replacements
  // spread through it.
  std::u16string text;
  std::string expectedBytes;
  for (int i = 0; i < 20000; ++i) {
    text += u"\u65e5\u0e01";
    expectedBytes += "\x93\xFA?";
  }
  EXPECT_EQ(platform::EncodeCodePage(932, text, bytes), CodePageConversion::kReplaced);
  EXPECT_EQ(bytes, expectedBytes);

  const std::string cyrillic(50000, '\xC6');
  EXPECT_EQ(platform::DecodeCodePage(1251, cyrillic, text), CodePageConversion::kExact);
  EXPECT_EQ(text, std::u16string(50000, u'\u0416'));
}

}  // namespace
