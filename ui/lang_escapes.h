#pragma once

#include <string>
#include <string_view>

namespace mirelo {

// A text value of a language file as the user reads it. A backslash takes the next
// character literally, except n, r and t, which give a line feed, a carriage return
// and a tab; a backslash at the very end is dropped. Translators can thus put line
// breaks and tabs on a single INI line.
std::u16string UnescapeLangText(std::u16string_view stored);

}  // namespace mirelo
