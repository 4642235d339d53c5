/*
 * Wraps a restriction value in its quote character and doubles each quote inside it, so it's in '
 * becomes 'it''s'.
 */
#include "engine/core/outlook/restriction_value.h"

namespace mirelo::outlook {

std::u16string QuotedRestrictionValue(std::u16string_view text, char16_t quote) {
  std::u16string quoted(1, quote);
  for (const char16_t c : text) {
    quoted += c;
    if (c == quote) quoted += quote;
  }
  return quoted + quote;
}

}  // namespace mirelo::outlook
