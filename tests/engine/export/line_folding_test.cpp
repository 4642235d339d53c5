#include "engine/export/line_folding.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Repeat(const std::string& text, size_t times) {
  std::string result;
  for (size_t i = 0; i < times; ++i) result += text;
  return result;
}

TEST(LineFolding, FoldsAt75OctetsBetweenCharacters) {
  const struct {
    const char* name;
    int32_t codePage;
    std::string line;  // without CR LF
    std::string folded;
  } cases[] = {
      {"75 octets stay one line", 65001, Repeat("a", 75), Repeat("a", 75)},
      {"76 octets fold", 65001, Repeat("a", 76), Repeat("a", 75) + "\r\n a"},
      {"continuation lines hold 74 octets after their space", 1252, Repeat("a", 150),
       Repeat("a", 75) + "\r\n " + Repeat("a", 74) + "\r\n a"},
      // "ü" is two octets in UTF-8; at octet 74 only one is left on the line.
      {"a UTF-8 character is not split", 65001, Repeat("a", 74) + "\xC3\xBC" + "b",
       Repeat("a", 74) + "\r\n \xC3\xBC" + "b"},
      {"nor a four-octet one", 65001, Repeat("a", 73) + "\xF0\x9F\x98\x80",
       Repeat("a", 73) + "\r\n \xF0\x9F\x98\x80"},
      // In Shift_JIS the trail octet of a character may look like a backslash.
      {"a Shift_JIS character is not split", 932, Repeat("a", 74) + "\x95\x5C",
       Repeat("a", 74) + "\r\n \x95\x5C"},
      {"single-byte katakana count one", 932, Repeat("a", 74) + "\xB1\xB2",
       Repeat("a", 74) + "\xB1\r\n \xB2"},
      {"GBK", 936, Repeat("a", 74) + "\xD6\xD0", Repeat("a", 74) + "\r\n \xD6\xD0"},
      // GB18030 has four-octet characters: lead, digit, lead, digit.
      {"a four-octet GB18030 character is not split", 54936, Repeat("a", 72) + "\x81\x30\x81\x30",
       Repeat("a", 72) + "\r\n \x81\x30\x81\x30"},
      {"two-octet GB18030", 54936, Repeat("a", 74) + "\xD6\xD0", Repeat("a", 74) + "\r\n \xD6\xD0"},
      {"a three-octet EUC-JP character is not split", 20932, Repeat("a", 73) + "\x8F\xA1\xA1",
       Repeat("a", 73) + "\r\n \x8F\xA1\xA1"},
      {"a single-byte set folds anywhere", 1252, Repeat("a", 74) + "\xFC\xFC",
       Repeat("a", 74) + "\xFC\r\n \xFC"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(mirelo::FoldLines(c.line + "\r\n", c.codePage), c.folded + "\r\n") << c.name;
    // Each line is folded on its own.
    EXPECT_EQ(mirelo::FoldLines("X\r\n" + c.line + "\r\nY\r\n", c.codePage),
              "X\r\n" + c.folded + "\r\nY\r\n")
        << c.name;
  }
}

// A damaged character at a line's end takes no octets of the next line: that line
// still holds its 75.
TEST(LineFolding, ADamagedCharacterEndsAtItsLine) {
  EXPECT_EQ(mirelo::FoldLines("a\xE0\r\n" + Repeat("b", 75) + "\r\n", 65001),
            "a\xE0\r\n" + Repeat("b", 75) + "\r\n");
  EXPECT_EQ(mirelo::FoldLines(Repeat("a", 74) + "\xF0\r\n", 65001), Repeat("a", 74) + "\xF0\r\n");
}

}  // namespace
