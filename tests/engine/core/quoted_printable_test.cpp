#include <gtest/gtest.h>

#include "engine/core/quoted_printable.h"
#include "tests/support/log_capture.h"

namespace {

using mirelo::QuotedPrintableDecode;
using mirelo::QuotedPrintableEncode;
using mirelo::test::LogCapture;

TEST(QuotedPrintable, EncodesWhatIsNotPlainAsHex) {
  EXPECT_EQ(QuotedPrintableEncode("a=b"), "a=3Db");
  EXPECT_EQ(QuotedPrintableEncode("caf\xC3\xA9\r\n!~"), "caf=C3=A9=0D=0A!~");
  EXPECT_EQ(QuotedPrintableEncode(std::string("a\0b", 3)), "a=00b");
  EXPECT_EQ(QuotedPrintableEncode("a b\tc"), "a b\tc");
  EXPECT_EQ(QuotedPrintableEncode(""), "");
}

TEST(QuotedPrintable, BreaksSoftlyAfterTheByteThatPassesSixtyFourCharacters) {
  const std::string plain(70, 'x');
  EXPECT_EQ(QuotedPrintableEncode(plain), std::string(65, 'x') + "=\r\n" + std::string(5, 'x'));
  // Exactly 65 bytes: no break after the last byte, or a reader would join the next
  // line to the value.
  EXPECT_EQ(QuotedPrintableEncode(std::string(65, 'x')), std::string(65, 'x'));
  EXPECT_EQ(QuotedPrintableEncode(std::string(64, 'x') + "\xFF"), std::string(64, 'x') + "=FF");
  // An encoded byte that passes the limit is kept whole before the break.
  EXPECT_EQ(QuotedPrintableEncode(std::string(63, 'x') + "\xFF" + "y"),
            std::string(63, 'x') + "=FF=\r\ny");
  // Blanks late in a line are encoded, so no line ends in a blank.
  EXPECT_EQ(QuotedPrintableEncode(std::string(64, 'x') + " z"), std::string(64, 'x') + "=20=\r\nz");
  EXPECT_EQ(QuotedPrintableEncode(std::string(63, 'x') + " yz"), std::string(63, 'x') + " y=\r\nz");
  // A blank that starts a continuation line is encoded: a reader that unfolds would
  // take it for the fold's and drop it.
  EXPECT_EQ(QuotedPrintableEncode(std::string(65, 'x') + " y"), std::string(65, 'x') + "=\r\n=20y");
  EXPECT_EQ(QuotedPrintableEncode(std::string(65, 'x') + "\t "),
            std::string(65, 'x') + "=\r\n=09 ");
}

TEST(QuotedPrintable, EveryByteRoundTripsInShortLines) {
  std::string bytes;
  for (int round = 0; round < 3; ++round) {
    for (int value = 0; value < 256; ++value) bytes += static_cast<char>(value);
    bytes += std::string(80, ' ');
  }
  const std::string encoded = QuotedPrintableEncode(bytes);
  size_t lineStart = 0;
  for (size_t end = encoded.find("\r\n"); end != std::string::npos;
       end = encoded.find("\r\n", lineStart)) {
    EXPECT_LE(end - lineStart, 68u);
    EXPECT_EQ(encoded[end - 1], '=');
    lineStart = end + 2;
  }
  EXPECT_EQ(QuotedPrintableDecode(encoded, false), bytes);
}

TEST(QuotedPrintable, DecodesSequencesAndDropsLineBreaks) {
  struct Case {
    std::string value, decoded;
  };
  const Case cases[] = {
      {"a=3Db", "a=b"},
      {"=41=42=43", "ABC"},
      {"caf=c3=a9", "caf\xC3\xA9"},  // lower-case digits
      {"a=\r\nb", "ab"},             // soft line break
      {"a=\r\n", "a"},
      {"a\r\nb\nc\rd", "abcd"},  // bare line breaks are not part of the value
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(QuotedPrintableDecode(c.value, false), c.decoded) << c.value;
    EXPECT_EQ(QuotedPrintableDecode(c.value, true), c.decoded) << c.value;
  }
}

TEST(QuotedPrintable, BrokenSequencesFailOrAreRepairedWhenAsked) {
  struct Case {
    std::string value;
    std::optional<std::string> repaired;
  };
  const Case cases[] = {
      {"x= y", "x= y"},        {"a=", "a="}, {"a=4", "a=4"}, {"=", "="}, {"50% =) =41", "50% =) A"},
      {"a=\rb", std::nullopt},  // CR without LF: not repairable
      {"=G1", std::nullopt},    // a letter, but not a hexadecimal digit
      {"a=4x", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    LogCapture log;
    EXPECT_EQ(QuotedPrintableDecode(c.value, false), std::nullopt);
    EXPECT_EQ(QuotedPrintableDecode(c.value, true), c.repaired);
    const auto records = log.Records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].level, "warning");
    EXPECT_EQ(records[0].source, "QuotedPrintableDecode");
    EXPECT_EQ(records[1].level, c.repaired ? "info" : "warning");
  }
}

}  // namespace
