#pragma once

#include <string>
#include <string_view>

namespace mirelo::fuzz {

// Reads `bytes` (UTF-8) as a value of a language file, once as a text with escapes
// and once as an integer sum. Returns the first broken promise, or an empty text.
std::string LangValueWalkFault(std::string_view bytes);

}  // namespace mirelo::fuzz
