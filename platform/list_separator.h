#pragma once

#include <string>

namespace platform {

// The user locale's list separator (Windows: LOCALE_SLIST of the user's locale).
// Empty when the system gives none; callers then use ";". Natively there is no user
// locale to ask: the separator is the one of US English, ",".
std::u16string ListSeparator();

}  // namespace platform
