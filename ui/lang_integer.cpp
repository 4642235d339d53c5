#include "ui/lang_integer.h"

#include <limits>

namespace mirelo {
namespace {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

}  // namespace

LangInteger ParseLangInteger(std::u16string_view text) {
  constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
  constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
  const LangInteger invalid{LangInteger::Kind::kInvalid, 0};
  int64_t sum = 0;
  bool sawDigit = false;
  size_t i = 0;
  while (i < text.size()) {
    if (IsBlank(text[i])) {
      ++i;
      continue;
    }
    int64_t sign = 1;
    if (!IsDigit(text[i])) {
      for (; i < text.size() && !IsDigit(text[i]); ++i) {
        if (text[i] == u'-') sign = -sign;
      }
      if (i == text.size()) break;
    }
    // The sum is kept within 32 bits term by term: a value that only a wider type
    // could hold is a typing error, not a layout.
    int64_t term = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
      term = term * 10 + (text[i] - u'0');
      if (term > kMax + 1) return invalid;
    }
    sum += sign * term;
    if (sum < kMin || sum > kMax) return invalid;
    sawDigit = true;
    while (i < text.size() && IsBlank(text[i])) ++i;
    if (i < text.size() && IsDigit(text[i])) return invalid;
  }
  if (!sawDigit) return {};
  return {LangInteger::Kind::kNumber, static_cast<int32_t>(sum)};
}

}  // namespace mirelo
