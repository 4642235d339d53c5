/*
 * Gives a comma as the list separator, whatever the locale.
 */
#include "platform/list_separator.h"

namespace platform {

std::u16string ListSeparator() { return u","; }

}  // namespace platform
