/*
 * Encodes bytes as vCalendar quoted-printable and decodes it back; a failed decode can get a
 * second pass that takes stray "=" signs literally before the value is given up.
 */
#include "engine/core/quoted_printable.h"

#include "engine/core/log.h"

namespace mirelo {
namespace {

// A line is broken once it passes this length, and the last unit can add three characters, so a
// line holds at most 67 characters plus the "=".
constexpr size_t kSoftBreakAfter = 64;

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool IsLetterOrDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The decoded bytes, or the offset of the first broken "=" sequence.
struct Decoded {
  std::string bytes;
  size_t brokenAt = std::string_view::npos;
};

// Stops at the first broken sequence: brokenAt is then the offset of its "=", and bytes holds only
// what came before it.
Decoded Decode(std::string_view value) {
  Decoded result;
  result.bytes.reserve(value.size());
  for (size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    if (c == '\r' || c == '\n') continue;
    if (c != '=') {
      result.bytes += c;
      continue;
    }
    if (i + 2 < value.size() && value[i + 1] == '\r' && value[i + 2] == '\n') {
      i += 2;  // soft line break
      continue;
    }
    const int high = i + 1 < value.size() ? HexValue(value[i + 1]) : -1;
    const int low = i + 2 < value.size() ? HexValue(value[i + 2]) : -1;
    if (high < 0 || low < 0) {
      result.brokenAt = i;
      return result;
    }
    // For example "=4A" gives 4 * 16 + 10 = 74.
    result.bytes += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return result;
}

// Takes literally each "=" that cannot start a sequence.
std::string RepairEquals(std::string_view value) {
  std::string repaired;
  repaired.reserve(value.size() + value.size() / 4);
  for (size_t i = 0; i < value.size(); ++i) {
    repaired += value[i];
    if (value[i] != '=') continue;
    // A letter or digit after "=" is kept as it is even when it is not hexadecimal, so "=G1" still
    // fails the second pass.
    const bool nearEnd = i + 2 >= value.size();
    // For example "a=%b" becomes "a=3D%b", which decodes to "a=%b".
    if (nearEnd || !(IsLetterOrDigit(value[i + 1]) || value[i + 1] == '\r')) repaired += "3D";
  }
  return repaired;
}

}  // namespace

std::string QuotedPrintableEncode(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 2);
  size_t lineLength = 0;
  // Set after a soft break so that the next byte is escaped if it is a blank.
  bool afterBreak = false;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    // 61, the "=" itself, is outside both plain ranges, so a literal "=" is always escaped.
    const auto byte = static_cast<unsigned char>(c);
    // A blank first on a continuation line would read as a folded line's, which a
    // reader drops.
    const bool plain =
        (byte >= 33 && byte <= 60) || (byte >= 62 && byte <= 126) ||
        ((byte == ' ' || byte == '\t') && lineLength < kSoftBreakAfter && !afterBreak);
    afterBreak = false;
    if (plain) {
      out += c;
      lineLength += 1;
    } else {
      out += '=';
      // The byte 0xE9, for example, becomes "=E9" and counts as three characters.
      out += kHex[byte >> 4];
      out += kHex[byte & 0x0F];
      lineLength += 3;
    }
    // Never after the last byte: a value ending in "=" makes a reader join the next
    // line to it.
    if (lineLength > kSoftBreakAfter && i + 1 < bytes.size()) {
      out += "=\r\n";
      lineLength = 0;
      afterBreak = true;
    }
  }
  return out;
}

std::optional<std::string> QuotedPrintableDecode(std::string_view value, bool repair) {
  constexpr const char* kSource = "QuotedPrintableDecode";
  Decoded first = Decode(value);
  // The reported offset is always the one from the first pass, in the unrepaired value.
  const auto offset = static_cast<unsigned long>(first.brokenAt);
  if (first.brokenAt == std::string_view::npos) return std::move(first.bytes);
  if (!repair) {
    LogWarning(kSource, 0, "broken '=' sequence at offset %lu", offset);
    return std::nullopt;
  }
  // Only the repaired copy is decoded again; if that copy breaks too, the value fails.
  Decoded second = Decode(RepairEquals(value));
  if (second.brokenAt == std::string_view::npos) {
    LogInfo(kDetailNormal, kSource, "broken '=' sequence at offset %lu taken literally", offset);
    return std::move(second.bytes);
  }
  LogWarning(kSource, 0, "broken '=' sequence at offset %lu cannot be repaired", offset);
  return std::nullopt;
}

}  // namespace mirelo
