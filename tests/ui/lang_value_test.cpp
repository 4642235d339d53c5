/*
 * Tests the two value helpers behind the language reader. UnescapeLangText turns a stored value
 * into shown text by resolving backslash escapes. ParseLangInteger reads a value as a sum of
 * signed terms and tells a number apart from a value with no digit and from an invalid sum.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/utf.h"
#include "ui/lang_escapes.h"
#include "ui/lang_integer.h"

namespace {

using mirelo::LangInteger;
using mirelo::ParseLangInteger;
using mirelo::UnescapeLangText;

// After a backslash, n, r and t give newline, carriage return and tab, and any other character
// stands for itself. A lone backslash at the end is dropped.
TEST(LangText, EscapesGiveTheCharacterAfterTheBackslash) {
  const struct {
    std::u16string stored, shown;
  } cases[] = {
      {u"a\\\\b\\tc", u"a\\b\tc"},
      {u"one\\ntwo\\r", u"one\ntwo\r"},
      {u"\\\"quoted\\\"", u"\"quoted\""},
      {u"\\x\\=", u"x="},
      {u"dropped at the end\\", u"dropped at the end"},
      {u"\\\\", u"\\"},
      {u"\\", u""},
      {u"", u""},
      {u"Geschäftlich \\t\u65e5", u"Geschäftlich \t\u65e5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.stored));
    EXPECT_EQ(UnescapeLangText(c.stored), c.shown);
  }
}

// A term is a run of signs and then digits, and each minus flips the sign: "--3" is 3, and "-
// -+-2" has three minuses, so -2. Text after the digits is ignored, as in "12abc". The lowest
// int32 is written -2147483647 - 1 because 2147483648 does not fit an int literal.
TEST(LangInteger, SumsOfSignedTerms) {
  const struct {
    std::u16string text;
    int32_t value;
  } cases[] = {
      {u"12", 12},
      {u"-5", -5},
      {u"10-3", 7},
      {u"+ 4", 4},
      {u"5+5", 10},
      {u" \t-20 ", -20},
      {u"--3", 3},
      {u"- -+-2", -2},
      {u"7 - 2 + 1", 6},
      {u"px10", 10},  // characters besides the signs are ignored in a sign run
      {u"12abc", 12},
      {u"2147483647", 2147483647},
      {u"-2147483648", -2147483647 - 1},
      {u"0", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.text));
    const LangInteger parsed = ParseLangInteger(c.text);
    EXPECT_EQ(parsed.kind, LangInteger::Kind::kNumber);
    EXPECT_EQ(parsed.value, c.value);
  }
}

// Blanks, a lone sign or letters give kNoDigit. Two numbers with no sign between them, as in the
// "3" after "1 +2", give kInvalid, and so does any sum outside 32 bits.
TEST(LangInteger, NoDigitAndInvalidSumsAreToldApart) {
  const struct {
    std::u16string text;
    LangInteger::Kind kind;
  } cases[] = {
      {u"", LangInteger::Kind::kNoDigit},
      {u"   ", LangInteger::Kind::kNoDigit},
      {u"-", LangInteger::Kind::kNoDigit},
      {u"abc", LangInteger::Kind::kNoDigit},
      {u"5 5", LangInteger::Kind::kInvalid},
      {u"5\t5", LangInteger::Kind::kInvalid},
      {u"1 +2 3", LangInteger::Kind::kInvalid},
      // Beyond 32 bits a layout correction is a typing error, not a number.
      {u"2147483648", LangInteger::Kind::kInvalid},
      {u"2147483647+1", LangInteger::Kind::kInvalid},
      {u"99999999999999999999999999", LangInteger::Kind::kInvalid},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.text));
    EXPECT_EQ(ParseLangInteger(c.text).kind, c.kind);
  }
}

}  // namespace
