#pragma once

#include <string>
#include <string_view>

namespace mirelo::fuzz {

// Reads `bytes` as a calendar file and walks every property of the text with the
// content-line lexer, its parameters with and without quotes honoured and its value
// plain and as quoted-printable. Returns the first broken promise of the reader or
// the lexer, or an empty text.
std::string CalendarLexerWalkFault(std::string_view bytes);

}  // namespace mirelo::fuzz
