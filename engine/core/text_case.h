#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace mirelo {

// Upper case for comparing names without regard to case (Latin, Greek, Cyrillic).
std::u16string UpperCase(std::u16string_view text);

// A to Z as a to z, everything else as it is: how file names and folder names are
// compared without regard to case.
std::u16string AsciiLowerCase(std::u16string_view text);

// a to z as A to Z, every other byte as it is: how the names and keywords of a
// calendar file are compared, whatever character set its texts are in.
std::string AsciiUpperCase(std::string_view text);
void AsciiUpperCaseInPlace(std::string& text);

// Bytes as hexadecimal digits, two a byte.
std::string HexText(std::span<const uint8_t> bytes, bool upperCase);

}  // namespace mirelo
