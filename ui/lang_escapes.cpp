/*
 * Copies the stored text in one pass and turns each backslash pair into one character, so a stored
 * a\tb of four characters gives three, and the result is never longer than the input.
 */
#include "ui/lang_escapes.h"

namespace mirelo {

std::u16string UnescapeLangText(std::u16string_view stored) {
  std::u16string text;
  text.reserve(stored.size());
  for (size_t i = 0; i < stored.size(); ++i) {
    if (stored[i] != u'\\') {
      text += stored[i];
      continue;
    }
    if (++i == stored.size()) break;
    switch (stored[i]) {
      case u'n': text += u'\n'; break;
      case u'r': text += u'\r'; break;
      case u't': text += u'\t'; break;
      default: text += stored[i]; break;
    }
  }
  return text;
}

}  // namespace mirelo
