#pragma once

#include <string>
#include <string_view>

namespace mirelo::fuzz {

// Reads `bytes` (UTF-8) as a registration script with a module path that quotes,
// braces and percent signs would break if it were pasted into the text. A script that
// is read must hold what the registrar relies on and read back the same when written
// out again. Returns the first broken promise, or an empty text.
std::string RegistryScriptWalkFault(std::string_view bytes);

}  // namespace mirelo::fuzz
