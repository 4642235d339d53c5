#pragma once

#include <string>
#include <string_view>

namespace mirelo {

// The English text of a user-visible string, looked up by its "IDS_..." key. The
// language files replace these texts; until a language is loaded, and for a key a
// language file lacks, this is what the user reads. An unknown key gives the key
// itself, so that a missing text shows up as such instead of as an empty box.
std::u16string DefaultString(std::string_view key);

}  // namespace mirelo
