#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace mirelo {

// The list separator of the filter and of Outlook's categories text: the user
// locale's, ";" when it gives none.
std::u16string UserListSeparator();

// Categories split at `separator`, each trimmed of white space; the list ends at the
// first entry that is empty after trimming.
std::vector<std::u16string> SplitCategories(std::u16string_view text,
                                            std::u16string_view separator);

}  // namespace mirelo
