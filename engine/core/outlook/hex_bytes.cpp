/*
 * Converts between bytes and hexadecimal text; HexOrTextToBytes decodes only text that is entirely
 * valid hex.
 */
#include "engine/core/outlook/hex_bytes.h"

#include "platform/utf.h"

namespace mirelo::outlook {
namespace {

// -1 marks a character that is no hex digit.
int HexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

}  // namespace

std::u16string BytesToHex(const std::string& bytes) {
  static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
  std::u16string text;
  text.reserve(bytes.size() * 2);
  for (const char c : bytes) {
    // Taken as unsigned so a byte above 0x7F does not shift negative; 0xAB gives "AB".
    const auto byte = static_cast<unsigned char>(c);
    text += kDigits[byte >> 4];
    text += kDigits[byte & 15];
  }
  return text;
}

std::string HexOrTextToBytes(const std::u16string& text) {
  // Empty or odd-length text is never hex: "ABC" becomes its three UTF-8 bytes.
  bool hex = !text.empty() && text.size() % 2 == 0;
  for (size_t i = 0; hex && i < text.size(); ++i) hex = HexValue(text[i]) >= 0;
  if (!hex) return platform::ToUtf8(text);
  std::string bytes;
  bytes.reserve(text.size() / 2);
  for (size_t i = 0; i < text.size(); i += 2)
    bytes += static_cast<char>(HexValue(text[i]) << 4 | HexValue(text[i + 1]));
  return bytes;
}

}  // namespace mirelo::outlook
