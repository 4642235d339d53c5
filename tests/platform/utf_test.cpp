/*
 * Checks conversion between UTF-16 and UTF-8 across one-, two-, three- and four-byte sequences.
 * Each malformed unit must become U+FFFD while the text around it is kept.
 */
#include <gtest/gtest.h>

#include "platform/utf.h"

namespace {

TEST(Utf, RoundTripsEveryPlane) {
  const std::u16string text = u"a\u00e9\u20ac\U0001F600z";
  const std::string utf8 = platform::ToUtf8(text);
  EXPECT_EQ(utf8, "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z");
  EXPECT_EQ(platform::FromUtf8(utf8), text);
}

TEST(Utf, DamagedInputBecomesReplacementCharactersAndKeepsTheRest) {
  struct Case {
    std::string bytes;
    std::u16string expected;
  };
  const Case cases[] = {
      {"a\xFF"
       "b",
       u"a\uFFFD"
       "b"},
      {"a\xC3", u"a\uFFFD"},                      // cut sequence at the end
      {"\xC0\xAF", u"\uFFFD\uFFFD"},              // overlong
      {"\xED\xA0\x80x", u"\uFFFD\uFFFD\uFFFDx"},  // encoded surrogate
      {"\xE2\x82"
       "A",
       u"\uFFFD\uFFFD"
       "A"},  // continuation missing
  };
  for (const auto& c : cases) EXPECT_EQ(platform::FromUtf8(c.bytes), c.expected) << c.bytes;

  // An unpaired high surrogate becomes the three-byte encoding of U+FFFD.
  const std::u16string lone = {u'a', char16_t(0xD800), u'b'};
  EXPECT_EQ(platform::ToUtf8(lone),
            "a\xEF\xBF\xBD"
            "b");
}

}  // namespace
