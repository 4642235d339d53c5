#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace mirelo::fuzz {

// Feeds `bytes` to `mirelo add --json` on a new store in `workDir` and takes what it
// accepted round: listed as JSON, added to a second store and listed again (the two
// lists must agree but for entry ids), listed by occurrence and exported. Returns
// what went wrong, or an empty text. Crashes and sanitizer reports end the process,
// as they should under a fuzzer. `workDir` is emptied first and left behind.
std::string AddJsonRoundTripFault(std::string_view bytes, const std::filesystem::path& workDir);

}  // namespace mirelo::fuzz
