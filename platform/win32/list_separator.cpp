#include <windows.h>

#include "platform/list_separator.h"
#include "platform/utf.h"

namespace platform {

std::u16string ListSeparator() {
  // The locale allows up to three characters and the terminator.
  wchar_t buffer[8] = {};
  const int length = GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SLIST, buffer, 8);
  if (length <= 1) return std::u16string();
  return FromWide(buffer, static_cast<size_t>(length - 1));
}

}  // namespace platform
