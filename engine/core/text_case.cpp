/*
 * Case folding and hexadecimal formatting for comparing names: Unicode upper case over fixed
 * ranges one code unit at a time, and changes of case limited to ASCII for file names and calendar
 * keywords.
 */
#include "engine/core/text_case.h"

namespace mirelo {
namespace {

char16_t Upper(char16_t c) {
  if (c >= u'a' && c <= u'z') return static_cast<char16_t>(c - 0x20);
  // In these ranges a lower-case letter lies 0x20 above its upper case; 0xF7 and 0x3C2 are left
  // out of the shift.
  if ((c >= 0xE0 && c <= 0xFE && c != 0xF7) || (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) ||
      (c >= 0x430 && c <= 0x44F))
    return static_cast<char16_t>(c - 0x20);
  // These map 0x50 down, so 0x451 becomes 0x401.
  if (c >= 0x450 && c <= 0x45F) return static_cast<char16_t>(c - 0x50);
  return c;
}

}  // namespace

std::u16string UpperCase(std::u16string_view text) {
  std::u16string upper(text);
  for (auto& c : upper) c = Upper(c);
  return upper;
}

std::u16string AsciiLowerCase(std::u16string_view text) {
  std::u16string lower(text);
  for (auto& c : lower)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  return lower;
}

void AsciiUpperCaseInPlace(std::string& text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
}

std::string AsciiUpperCase(std::string_view text) {
  std::string upper(text);
  AsciiUpperCaseInPlace(upper);
  return upper;
}

// High nibble first: the byte 0xA5 gives "A5" or "a5".
std::string HexText(std::span<const uint8_t> bytes, bool upperCase) {
  const char* digits = upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string text;
  text.reserve(bytes.size() * 2);
  for (const uint8_t byte : bytes) {
    text += digits[byte >> 4];
    text += digits[byte & 0x0F];
  }
  return text;
}

}  // namespace mirelo
