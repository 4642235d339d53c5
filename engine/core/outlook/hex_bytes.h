#pragma once

#include <string>

namespace mirelo::outlook {

// The byte-array/text conversions of Redemption's MAPI utilities, kept in one place
// so that every implementation of the seam converts alike.

// Two upper-case hexadecimal digits a byte.
std::u16string BytesToHex(const std::string& bytes);
// Hexadecimal text (even length, digits in either case) to its bytes; any other
// text, the empty text included, becomes its UTF-8 bytes.
std::string HexOrTextToBytes(const std::u16string& text);

}  // namespace mirelo::outlook
