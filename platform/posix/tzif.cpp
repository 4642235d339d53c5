/*
 * Extracts the POSIX TZ rule from the footer of a TZif file by walking the file's layout.
 * ReadHeader decodes a 44-byte header at a given offset, after checking that all of it lies inside
 * the buffer and starts with "TZif"; DataSize turns the header's counts into the length of the
 * data block that follows. TzifFooter reads the first header and skips its block sized for 4-byte
 * times, reads the second header and skips its block sized for 8-byte times, then expects the
 * footer as one line framed by newlines. Each offset is checked against the buffer before the next
 * read.
 */
#include "platform/posix/tzif.h"

#include <cstdint>

namespace platform::posix {
namespace {

// The six 4-byte counts read below sit at offsets 20 to 40, so a header ends at byte 44.
constexpr size_t kHeaderSize = 44;

struct Header {
  char version = 0;
  uint64_t isUtCount = 0, isStdCount = 0, leapCount = 0, timeCount = 0, typeCount = 0,
           charCount = 0;
};

// Reads four bytes as an unsigned big-endian number, e.g. 00 00 01 02 gives 258; the caller has
// checked that offset + 4 lies within the buffer.
uint64_t BigEndian32(std::string_view bytes, size_t offset) {
  uint64_t value = 0;
  for (size_t i = 0; i < 4; ++i)
    value = (value << 8) | static_cast<unsigned char>(bytes[offset + i]);
  return value;
}

std::optional<Header> ReadHeader(std::string_view contents, size_t offset) {
  // The size is checked first so that size - kHeaderSize cannot wrap; with a 50-byte buffer only
  // offsets 0 to 6 pass.
  if (contents.size() < kHeaderSize || offset > contents.size() - kHeaderSize) return std::nullopt;
  if (contents.substr(offset, 4) != "TZif") return std::nullopt;
  Header header;
  header.version = contents[offset + 4];
  header.isUtCount = BigEndian32(contents, offset + 20);
  header.isStdCount = BigEndian32(contents, offset + 24);
  header.leapCount = BigEndian32(contents, offset + 28);
  header.timeCount = BigEndian32(contents, offset + 32);
  header.typeCount = BigEndian32(contents, offset + 36);
  header.charCount = BigEndian32(contents, offset + 40);
  return header;
}

// The size of the data block after a header; the counts are 32-bit, so the sum fits
// in 64 bits without overflow.
uint64_t DataSize(const Header& header, uint64_t timeSize) {
  // Each transition has a time and a one-byte type index, each type a 6-byte record, each leap
  // second a time plus 4 bytes, each indicator one byte; e.g. timeCount 2, typeCount 1, charCount
  // 4 and timeSize 8 give 16 + 2 + 6 + 4 = 28.
  return header.timeCount * timeSize + header.timeCount + header.typeCount * 6 + header.charCount +
         header.leapCount * (timeSize + 4) + header.isStdCount + header.isUtCount;
}

}  // namespace

std::optional<std::string> TzifFooter(std::string_view contents, std::string* problem) {
  auto fail = [&](const char* why) -> std::optional<std::string> {
    if (problem) *problem = why;
    return std::nullopt;
  };
  const auto first = ReadHeader(contents, 0);
  if (!first) return fail("not a TZif file");
  if (first->version == '\0') return fail("a version 1 TZif file carries no rule");
  const uint64_t secondOffset = kHeaderSize + DataSize(*first, 4);
  // Checked before the cast to size_t, so that a huge count cannot narrow to an offset that looks
  // in range.
  if (secondOffset > contents.size()) return fail("TZif data cut short");
  const auto second = ReadHeader(contents, static_cast<size_t>(secondOffset));
  if (!second) return fail("TZif second header missing");
  const uint64_t footerOffset = secondOffset + kHeaderSize + DataSize(*second, 8);
  // At least the footer's opening newline must be present, hence >= rather than >.
  if (footerOffset >= contents.size()) return fail("TZif footer missing");
  if (contents[static_cast<size_t>(footerOffset)] != '\n') return fail("TZif footer malformed");
  const size_t start = static_cast<size_t>(footerOffset) + 1;
  const size_t end = contents.find('\n', start);
  if (end == std::string_view::npos) return fail("TZif footer not terminated");
  if (end == start) return fail("no rule for times after the last listed transition");
  return std::string(contents.substr(start, end - start));
}

}  // namespace platform::posix
