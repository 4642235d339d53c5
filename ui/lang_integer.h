#pragma once

#include <cstdint>
#include <string_view>

namespace mirelo {

// An integer value of a language file: a sum of signed decimal terms ("12", "-5",
// "10-3", "+ 4"), so that a translator can write a layout correction as the
// arithmetic that led to it.
struct LangInteger {
  enum class Kind {
    kNumber,   // `value` holds the sum
    kNoDigit,  // nothing to read: the caller's default, quietly
    kInvalid,  // two terms without an operator between them, or a sum beyond 32 bits
  };
  Kind kind = Kind::kNoDigit;
  int32_t value = 0;
};

// Spaces and tabs are skipped. A digit starts a term with the sign plus; any other
// character starts a sign run up to the next digit, in which each "-" flips the sign,
// "+" keeps it and anything else is ignored.
LangInteger ParseLangInteger(std::u16string_view text);

}  // namespace mirelo
