/*
 * Checks EscapeText and UnescapeText on narrow and UTF-16 strings, running each ASCII case for
 * both types by widening it byte by byte. Escaping puts a backslash before backslash, comma and
 * semicolon and turns every line break into backslash-n; unescaping reads that back.
 */
#include <gtest/gtest.h>

#include "engine/core/text_escaping.h"

namespace {

using mirelo::EscapeText;
using mirelo::UnescapeText;

TEST(TextEscaping, EscapesBackslashSeparatorsAndLineBreaks) {
  struct Case {
    std::string value, escaped;
  };
  // "\r\r\n\n" gives three escapes: a lone CR, a CR LF pair, then a lone LF, each counted as one
  // line break.
  const Case cases[] = {
      {"a,b;c\\d", "a\\,b\\;c\\\\d"},
      {"one\r\ntwo", "one\\ntwo"},
      {"one\ntwo\rthree", "one\\ntwo\\nthree"},
      {"\r\r\n\n", "\\n\\n\\n"},
      {"C:\\new", "C:\\\\new"},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EscapeText(c.value), c.escaped) << c.value;
    EXPECT_EQ(EscapeText(std::u16string(c.value.begin(), c.value.end())),
              std::u16string(c.escaped.begin(), c.escaped.end()));
  }
}

TEST(TextEscaping, UnescapesInOnePassFromLeftToRight) {
  struct Case {
    std::string escaped, value;
  };
  // The scan goes left to right once. Backslash, backslash, backslash, n reads as an escaped
  // backslash followed by an escaped n, giving a backslash and a line feed. An upper-case N is a
  // line break too, and a trailing lone backslash stays.
  const Case cases[] = {
      {"a\\,b\\;c\\\\d", "a,b;c\\d"},
      {"C:\\\\new", "C:\\new"},  // an escaped backslash before "n" is no line break
      {"one\\ntwo\\NThree", "one\ntwo\nThree"},
      {"\\\\\\n", "\\\n"},
      {"a\\tb\\\"c", "a\\tb\\\"c"},  // other escapes are kept as written
      {"end\\", "end\\"},
      {"\\", "\\"},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UnescapeText(c.escaped), c.value) << c.escaped;
    EXPECT_EQ(UnescapeText(std::u16string(c.escaped.begin(), c.escaped.end())),
              std::u16string(c.value.begin(), c.value.end()));
  }
}

// Carriage returns are left out because escaping turns them into the line-feed escape, which
// unescapes to LF alone.
TEST(TextEscaping, ValuesWithoutCarriageReturnsRoundTrip) {
  for (const std::string value :
       {"C:\\new", "C:\\\\server\\share", "a\\;b", "\\n", "\\", "x,y;z\nnext", "\\N\\,"}) {
    EXPECT_EQ(UnescapeText(EscapeText(value)), value) << value;
  }
  const std::u16string text = u"\u65e5\u672c\\n\u00e9, \u0416;";
  EXPECT_EQ(UnescapeText(EscapeText(text)), text);
}

}  // namespace
