#pragma once

#include <string>
#include <string_view>

namespace mirelo {

// iCalendar 2.0 TEXT values. Escaping writes a backslash before each backslash,
// semicolon and comma, and "\n" for each line break (CR LF, a lone LF, a lone CR).
// Unescaping reads the value once from left to right: "\\" gives a backslash, "\;"
// and "\," the character itself, "\n" and "\N" a line feed; a backslash before any
// other character is kept with it. The single pass matters: replacing the pairs one
// kind after the other turns the escaped path "C:\\new" into "C:" and a line break.
//
// The byte forms work on values already converted to their character set. In
// Shift_JIS, GBK and Big5 the second byte of a character may be a backslash; such
// values are escaped correctly only in their Unicode form, before conversion.
std::string EscapeText(std::string_view value);
std::u16string EscapeText(std::u16string_view value);
std::string UnescapeText(std::string_view value);
std::u16string UnescapeText(std::u16string_view value);

}  // namespace mirelo
