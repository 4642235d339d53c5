#include "engine/export/line_folding.h"

namespace mirelo {
namespace {

constexpr size_t kLineOctets = 75;

// The length of the character that starts with `lead`, in octets; anything not
// understood counts as one, so a damaged text is still folded somewhere.
size_t CharacterLength(unsigned char lead, int32_t codePage) {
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
    default: return 1;
  }
}

}  // namespace

std::string FoldLines(std::string_view text, int32_t codePage) {
  std::string folded;
  folded.reserve(text.size() + text.size() / kLineOctets * 3);
  size_t column = 0;
  for (size_t at = 0; at < text.size();) {
    if (text.compare(at, 2, "\r\n") == 0) {
      folded += "\r\n";
      column = 0;
      at += 2;
      continue;
    }
    size_t length = CharacterLength(static_cast<unsigned char>(text[at]), codePage);
    if (at + length > text.size()) length = text.size() - at;
    if (column + length > kLineOctets) {
      folded += "\r\n ";
      column = 1;
    }
    folded.append(text, at, length);
    column += length;
    at += length;
  }
  return folded;
}

}  // namespace mirelo
