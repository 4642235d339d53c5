#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/outlook/appointment_match.h"
#include "platform/locale_format.h"

namespace mirelo::store {

// An item restriction as Outlook takes it: terms "[Property] op 'value'" (or with
// double quotes; a quote inside the value is doubled) joined by "And". Properties:
// Start and End, whose values are dates in the user's short date format with a time,
// compared as local times to the minute; and Subject, compared ignoring case.
// Operators: = <> < <= > >=.
class Restriction {
 public:
  // Fails with a ComError, as Outlook does, when the text does not parse.
  static Restriction Parse(std::u16string_view filter, const platform::DateTimeFormat& format);
  // The terms that find `match`, without a text between.
  static Restriction For(const outlook::AppointmentMatch& match);

  // `start` and `end` are system-local OLE dates.
  bool Matches(double start, double end, const std::u16string& subject) const;
  // Whether the Subject terms alone accept the subject.
  bool MatchesSubject(const std::u16string& subject) const;
  // The narrowest range of local start minutes the terms allow.
  std::optional<int64_t> FirstStartMinute() const;
  std::optional<int64_t> LastStartMinute() const;
  // The subject a term asks for, folded, when one does.
  std::optional<std::u16string> SubjectEqualTo() const;
  // Both restrictions at once (a restriction of a restricted collection).
  void Add(const Restriction& other);

 private:
  enum class Field { Start, End, Subject };
  enum class Op { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual };
  struct Term {
    Field field;
    Op op;
    int64_t minute = 0;   // Start, End
    std::u16string text;  // Subject, folded
  };
  std::vector<Term> terms_;
};

}  // namespace mirelo::store
