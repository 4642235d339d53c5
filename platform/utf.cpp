/*
 * Converts text between UTF-16 and UTF-8 by copying ASCII runs in one piece and passing every
 * other character through a char32_t code point. ToUtf8 joins surrogate pairs, and AppendUtf8
 * writes one to four bytes. FromUtf8 builds a code point from a lead byte and its continuation
 * bytes, checks it, and AppendUtf16 writes one or two units. Ill-formed input becomes U+FFFD; only
 * the two-argument FromUtf8 reports that.
 */
#include "platform/utf.h"

#include <algorithm>

namespace platform {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Appends the ASCII prefix of `text`, the same characters in both forms, to `out`
// in one piece; returns its length.
template <typename Out, typename Char>
size_t AppendAsciiRun(Out& out, std::basic_string_view<Char> text) {
  size_t length = 0;
  while (length < text.size() && static_cast<char32_t>(text[length]) < 0x80) ++length;
  const size_t at = out.size();
  out.resize(at + length);
  // Every copied element is below 0x80, so converting it keeps its value in either string type.
  std::copy_n(text.data(), length, out.data() + at);
  return length;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    // Example: for U+00E9 this writes 0xC0|0x03 = 0xC3, then 0x80|0x29 = 0xA9.
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    // Here c is at most 0x10FFFF, the largest value a surrogate pair yields, so the lead byte is
    // at most 0xF4.
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

void AppendUtf16(std::u16string& out, char32_t c) {
  if (c < 0x10000) {
    out += static_cast<char16_t>(c);
  } else {
    // Example: for U+1F600, 0xF600 >> 10 = 0x3D gives 0xD83D, and 0xF600 & 0x3FF = 0x200 gives
    // 0xDE00.
    c -= 0x10000;
    out += static_cast<char16_t>(0xD800 | (c >> 10));
    out += static_cast<char16_t>(0xDC00 | (c & 0x3FF));
  }
}

}  // namespace

std::string ToUtf8(std::u16string_view text) {
  std::string out;
  // Each UTF-16 unit produces at least one byte, so this reserve is a lower bound.
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // Runs of ASCII, most of what a calendar holds, are copied as they are.
    if (const size_t run = AppendAsciiRun(out, text.substr(i)); run != 0) {
      // This is one less than the run because the loop's ++i steps past the last character of the
      // run.
      i += run - 1;
      continue;
    }
    char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      // Example: 0xD83D followed by 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      // A high surrogate that is not followed by a low one, or a low surrogate on its own.
      c = kReplacement;
    }
    AppendUtf8(out, c);
  }
  return out;
}

std::u16string FromUtf8(std::string_view bytes) {
  bool replaced = false;
  return FromUtf8(bytes, replaced);
}

std::u16string FromUtf8(std::string_view bytes, bool& replaced) {
  replaced = false;
  std::u16string out;
  // Each byte yields at most one UTF-16 unit, since four bytes become two units, so this reserve
  // is an upper bound.
  out.reserve(bytes.size());
  size_t i = 0;
  while (i < bytes.size()) {
    if (const size_t run = AppendAsciiRun(out, bytes.substr(i)); run != 0) {
      i += run;
      continue;
    }
    const unsigned char lead = static_cast<unsigned char>(bytes[i]);
    size_t length = 0;
    char32_t c = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
      length = 1, c = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2, c = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3, c = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4, c = lead & 0x07, minimum = 0x10000;
    }
    // This also rejects a sequence cut off by the end of the input.
    bool valid = length != 0 && i + length <= bytes.size();
    for (size_t k = 1; valid && k < length; ++k) {
      const unsigned char next = static_cast<unsigned char>(bytes[i + k]);
      if ((next & 0xC0) != 0x80) {
        valid = false;
      } else {
        c = (c << 6) | (next & 0x3F);
      }
    }
    // Example: C0 80 decodes to 0, below the minimum of 0x80, so it is rejected as overlong; ED A0
    // 80 decodes to 0xD800, a surrogate, and is rejected too.
    if (valid && (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))) valid = false;
    if (!valid) {
      // Skip one byte only, so that the next well-formed character is kept.
      out += static_cast<char16_t>(kReplacement);
      replaced = true;
      ++i;
      continue;
    }
    AppendUtf16(out, c);
    i += length;
  }
  return out;
}

}  // namespace platform
