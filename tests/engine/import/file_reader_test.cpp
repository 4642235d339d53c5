/*
 * Tests reading a calendar file's bytes into UTF-8 text. DetectFileEncoding chooses UTF-8, UTF-16
 * in either byte order, or 8-bit, from a byte order mark or from the byte pattern, and _ReadFile
 * converts the bytes by that choice. _ReadFile also turns zero characters into spaces, gives each
 * lone carriage return a line feed, and logs the zero count only when it is given a path.
 * ReadFileBytes is tried on a real file with a non-ASCII name and on two paths it cannot read.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/import/file_reader.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

using mirelo::_ReadFile;
using mirelo::CalendarText;
using mirelo::DetectFileEncoding;
using mirelo::FileEncoding;

// Builds bytes from ints, so zero and high bytes go in without string-literal escapes or an early
// terminator.
std::string Bytes(std::initializer_list<int> values) {
  std::string bytes;
  for (const int value : values) bytes += static_cast<char>(value);
  return bytes;
}

// "AB\r\n" as UTF-16 in either byte order.
const std::string kAbLittle = Bytes({'A', 0, 'B', 0, '\r', 0, '\n', 0});
const std::string kAbBig = Bytes({0, 'A', 0, 'B', 0, '\r', 0, '\n'});

// Beyond the marks, the rows show that 8-bit bytes pass through unconverted with unicode false.
// Three bytes are too few for UTF-16 and fall back to 8-bit despite the mark. A lone surrogate
// does not stop the conversion of the 'A' after it.
TEST(FileReader, DetectsTheEncodingAndReadsTheTextAsUtf8) {
  struct Case {
    const char* name;
    std::string bytes;
    FileEncoding encoding;
    bool unicode;
    std::string text;
  };
  const Case cases[] = {
      {"UTF-8 mark",
       "\xEF\xBB\xBF"
       "caf\xC3\xA9\r\n",
       FileEncoding::kUtf8, true, "caf\xC3\xA9\r\n"},
      {"UTF-16LE mark", Bytes({0xFF, 0xFE, 0xE9, 0, 0x3D, 0xD8, 0x00, 0xDE}),
       FileEncoding::kUtf16LittleEndian, true, "\xC3\xA9\xF0\x9F\x98\x80"},
      {"UTF-16BE mark", Bytes({0xFE, 0xFF, 0, 0xE9, 0x20, 0xAC}), FileEncoding::kUtf16BigEndian,
       true, "\xC3\xA9\xE2\x82\xAC"},
      {"UTF-16LE without mark", kAbLittle, FileEncoding::kUtf16LittleEndian, true, "AB\r\n"},
      {"UTF-16BE without mark", kAbBig, FileEncoding::kUtf16BigEndian, true, "AB\r\n"},
      // 8-bit bytes stay as they are, whatever character set they are in.
      {"8-bit", "BEGIN:\xE9\r\n", FileEncoding::kEightBit, false, "BEGIN:\xE9\r\n"},
      // A second byte below 0x10 passes for the high byte of a UTF-16LE character.
      {"one character and CR LF", "A\r\nB", FileEncoding::kUtf16LittleEndian, true,
       "\xE0\xB5\x81\xE4\x88\x8A"},
      {"three bytes", Bytes({0xFF, 0xFE, 'A'}), FileEncoding::kEightBit, false,
       Bytes({0xFF, 0xFE, 'A'})},
      {"lone surrogate", Bytes({0xFF, 0xFE, 0x00, 0xD8, 'A', 0}), FileEncoding::kUtf16LittleEndian,
       true,
       "\xEF\xBF\xBD"
       "A"},
      // The odd last byte cannot be a whole character.
      {"odd length", Bytes({0xFF, 0xFE, 'A', 0, 'B'}), FileEncoding::kUtf16LittleEndian, true, "A"},
      {"empty", "", FileEncoding::kEightBit, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DetectFileEncoding(c.bytes), c.encoding);
    // zeroCount stays 0 for every row here, because none holds a zero character.
    const CalendarText read = _ReadFile(c.bytes, "");
    EXPECT_EQ(read.encoding, c.encoding);
    EXPECT_EQ(read.unicode, c.unicode);
    EXPECT_EQ(read.text, c.text);
    EXPECT_EQ(read.zeroCount, 0);
  }
}

TEST(FileReader, ASurrogatePairAcrossTheConversionSlicesStaysWhole) {
  // The converter works in slices of 65536 units; a pair straddles the first border.
  std::string bytes = Bytes({0xFF, 0xFE});
  // The mark is not converted, so 65535 'x' units put the high surrogate last in the first slice
  // and the low one first in the next.
  for (int unit = 0; unit < 65535; ++unit) bytes += Bytes({'x', 0});
  bytes += Bytes({0x3D, 0xD8, 0x00, 0xDE});
  const CalendarText read = _ReadFile(bytes, "");
  EXPECT_EQ(read.text, std::string(65535, 'x') + "\xF0\x9F\x98\x80");
}

// Zeros are counted the same way in every encoding. The log gets exactly one error-level record,
// only on the call that has a path, and the record names the path and the count.
TEST(FileReader, ZerosBecomeSpacesAndAreReportedOnlyWithAPath) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string text;
    int32_t zeros;
  };
  const Case cases[] = {
      {"8-bit", std::string("BEGIN\0:X\0\r\n", 11), "BEGIN :X \r\n", 2},
      {"UTF-8",
       std::string("\xEF\xBB\xBF"
                   "a\0b",
                   6),
       "a b", 1},
      {"UTF-16LE", Bytes({0xFF, 0xFE, 'a', 0, 0, 0, 0, 0x01}), "a \xC4\x80", 1},
      {"UTF-16BE", Bytes({0xFE, 0xFF, 0, 0, 0, 'b'}), " b", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mirelo::test::LogCapture log;
    // Without a path the zeros are still counted, but the log stays empty.
    EXPECT_EQ(_ReadFile(c.bytes, "").zeroCount, c.zeros);
    EXPECT_TRUE(log.Records().empty());
    const CalendarText read = _ReadFile(c.bytes, "C:\\cal.vcs");
    EXPECT_EQ(read.text, c.text);
    EXPECT_EQ(read.zeroCount, c.zeros);
    const auto records = log.Records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].level, "error");
    EXPECT_EQ(records[0].source, "CvCalImport::_ReadFile");
    EXPECT_EQ(records[0].text, "File(C:\\cal.vcs) contains unencoded binary data(" +
                                   std::to_string(c.zeros) +
                                   " bad symbols)! It cannot be imported correctly.");
  }
}

// A CR already followed by LF is left alone, and so is a bare LF. Each CR in a run gets its own
// LF. The last check shows the rule applies after UTF-16 conversion too.
TEST(FileReader, EveryLoneCarriageReturnGetsALineFeed) {
  const struct {
    std::string bytes, text;
  } cases[] = {
      {"ab\rc\r\nd\ne\r", "ab\r\nc\r\nd\ne\r\n"},
      {"xy\r\r\rz", "xy\r\n\r\n\r\nz"},
      {"\r", "\r\n"},
      {"no line end", "no line end"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(_ReadFile(c.bytes, "").text, c.text) << c.bytes;
  }
  EXPECT_EQ(_ReadFile(Bytes({0xFF, 0xFE, 'a', 0, '\r', 0, 'b', 0}), "").text, "a\r\nb");
}

TEST(FileReader, ReadsAFileWithAWidePathAndSaysWhyOneCannotBeRead) {
  mirelo::test::TempDir dir;
  // The file name holds a non-ASCII character, so the read must go through a wide path.
  const auto file = dir.path() / u8"kal\u00e9ndar.vcs";
  const std::string content("BEGIN:VCALENDAR\r\n\0\xFF", 19);
  mirelo::test::WriteFile(file, content);
  // "stale" checks that a successful read replaces the buffer's contents rather than appending.
  // The content also keeps a zero byte and a high byte.
  std::string bytes = "stale";
  std::error_code error;
  ASSERT_TRUE(mirelo::ReadFileBytes(file, bytes, error)) << error.message();
  EXPECT_EQ(bytes, content);
  EXPECT_FALSE(error);

  EXPECT_FALSE(mirelo::ReadFileBytes(dir.path() / "missing.vcs", bytes, error));
  EXPECT_EQ(error, std::errc::no_such_file_or_directory);
  // A failed read empties the buffer that the previous call filled. Reading a directory fails with
  // some error, whichever one it is.
  EXPECT_TRUE(bytes.empty());
  EXPECT_FALSE(mirelo::ReadFileBytes(dir.path(), bytes, error));
  EXPECT_TRUE(error);
}

}  // namespace
