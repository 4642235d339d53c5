#pragma once

#include <string>
#include <string_view>

namespace mirelo::outlook {

// A value of an Outlook item restriction or filter, in `quote` (' or "), with every
// such quote inside doubled: an undoubled one would end the value early and make the
// whole restriction invalid.
std::u16string QuotedRestrictionValue(std::u16string_view text, char16_t quote);

}  // namespace mirelo::outlook
