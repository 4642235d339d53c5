/*
 * Builds the user's short date pattern, time pattern and AM/PM designators from the user-default
 * locale, falling back to a US-style value for any setting the locale cannot supply.
 */
#include <windows.h>

#include "platform/locale_format.h"
#include "platform/utf.h"

namespace platform {
namespace {

// One locale value; `fallback` when the locale has none.
std::u16string LocaleText(LCTYPE type, const char16_t* fallback) {
  // A null buffer with size zero asks for the size needed, terminator included.
  const int size = GetLocaleInfoW(LOCALE_USER_DEFAULT, type, nullptr, 0);
  if (size <= 0) return fallback;
  std::wstring text(static_cast<size_t>(size), L'\0');
  const int written = GetLocaleInfoW(LOCALE_USER_DEFAULT, type, text.data(), size);
  if (written <= 0) return fallback;
  return FromWide(text.data(), static_cast<size_t>(written - 1));  // without the terminator
}

}  // namespace

DateTimeFormat SystemDateTimeFormat() {
  return {LocaleText(LOCALE_SSHORTDATE, u"M/d/yyyy"), LocaleText(LOCALE_STIMEFORMAT, u"h:mm:ss tt"),
          LocaleText(LOCALE_S1159, u"AM"), LocaleText(LOCALE_S2359, u"PM")};
}

}  // namespace platform
