#include "engine/export/line_folding.h"

#include <algorithm>

namespace mirelo {
namespace {

constexpr size_t kLineOctets = 75;

// The length of the character that `rest` starts with, in octets; anything not
// understood counts as one, so a damaged text is still folded somewhere.
size_t CharacterLength(std::string_view rest, int32_t codePage) {
  const auto lead = static_cast<unsigned char>(rest[0]);
  const auto second = rest.size() > 1 ? static_cast<unsigned char>(rest[1]) : 0;
  switch (codePage) {
    case 65001:
      if (lead >= 0xF0 && lead <= 0xF4) return 4;
      if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
      if (lead >= 0xC2) return 2;
      return 1;
    case 932:  // Shift_JIS; 0xA1-0xDF are single-byte katakana
      return (lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC) ? 2 : 1;
    case 936:  // GBK
    case 949:  // EUC-KR (Unified Hangul)
    case 950:  // Big5
      return lead >= 0x81 && lead <= 0xFE ? 2 : 1;
    case 54936:  // GB18030: a digit after the lead makes a four-octet character
      if (lead < 0x81 || lead > 0xFE) return 1;
      return second >= 0x30 && second <= 0x39 ? 4 : 2;
    case 20932:  // EUC-JP
    case 51932:
      if (lead == 0x8F) return 3;
      return lead == 0x8E || (lead >= 0xA1 && lead <= 0xFE) ? 2 : 1;
    case 51949:  // EUC-KR
      return lead >= 0xA1 && lead <= 0xFE ? 2 : 1;
    default: return 1;
  }
}

// Most lines fit whole; a longer one is cut before the character that would pass
// the limit, never inside one.
void AppendFoldedLine(std::string& folded, std::string_view line, int32_t codePage) {
  size_t column = 0;
  for (size_t at = 0; at < line.size();) {
    if (column + (line.size() - at) <= kLineOctets) {
      folded += line.substr(at);
      return;
    }
    const size_t length = std::min(CharacterLength(line.substr(at), codePage), line.size() - at);
    if (column + length > kLineOctets) {
      folded += "\r\n ";
      column = 1;
    }
    folded += line.substr(at, length);
    column += length;
    at += length;
  }
}

}  // namespace

std::string FoldLines(std::string_view text, int32_t codePage) {
  std::string folded;
  folded.reserve(text.size() + text.size() / kLineOctets * 3);
  for (size_t at = 0; at < text.size();) {
    const size_t end = std::min(text.find("\r\n", at), text.size());
    AppendFoldedLine(folded, text.substr(at, end - at), codePage);
    if (end == text.size()) break;
    folded += "\r\n";
    at = end + 2;
  }
  return folded;
}

}  // namespace mirelo
