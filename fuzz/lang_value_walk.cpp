/*
 * Decodes the UTF-8 input to UTF-16, then reads it as escaped text and as an integer. Unescaping
 * must never add units, and it must leave a value without any backslash unchanged. A number must
 * read back as itself from its decimal text, and a value that is no number must carry 0.
 */
#include "fuzz/lang_value_walk.h"

#include "platform/utf.h"
#include "ui/lang_escapes.h"
#include "ui/lang_integer.h"

namespace mirelo::fuzz {

std::string LangValueWalkFault(std::string_view bytes) {
  const std::u16string value = platform::FromUtf8(bytes);

  const std::u16string text = UnescapeLangText(value);
  // Unescaping may only keep or shrink the length of the value, never add units.
  if (text.size() > value.size()) return "an unescaped text longer than its value";
  if (value.find(u'\\') == std::u16string::npos && text != value) {
    return "a text without escapes changed";
  }

  const LangInteger number = ParseLangInteger(value);
  switch (number.kind) {
    case LangInteger::Kind::kNumber: {
      // The sum written plainly reads as itself.
      const LangInteger again = ParseLangInteger(platform::FromUtf8(std::to_string(number.value)));
      if (again.kind != LangInteger::Kind::kNumber || again.value != number.value) {
        return "a sum that does not read back as itself";
      }
      break;
    }
    // A value with any digit 0-9 must not be read as kNoDigit; the fallthrough then also requires
    // its value to be 0.
    case LangInteger::Kind::kNoDigit:
      for (const char16_t c : value) {
        if (c >= u'0' && c <= u'9') return "a value with a digit read as having none";
      }
      [[fallthrough]];
    case LangInteger::Kind::kInvalid:
      if (number.value != 0) return "a value that is no number carries one";
      break;
  }
  return "";
}

}  // namespace mirelo::fuzz
