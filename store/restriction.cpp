/*
 * Turns Outlook-style restriction text into a list of terms and tests appointments against them.
 * Each term holds a field, a comparison and either a folded subject or a local time rounded to the
 * minute. Parse reads the text once with a cursor and throws on the first term it cannot read,
 * quoting the text from that term on. For builds exact-match terms for one appointment. Matches
 * and MatchesSubject need every term to hold, so a restriction with no terms accepts everything.
 * FirstStartMinute, LastStartMinute and SubjectEqualTo pull out bounds that let a caller narrow a
 * look-up before testing items.
 */
#include "store/restriction.h"

#include <algorithm>

#include "engine/core/locale_date.h"
#include "engine/core/ole_date.h"
#include "engine/core/outlook/com_error.h"
#include "store/subject_fold.h"

namespace mirelo::store {
namespace {

// pos is clamped to the filter's size, because substr throws std::out_of_range past the end; a
// position at the end quotes an empty text.
[[noreturn]] void CannotParse(std::u16string_view filter, size_t pos) {
  throw outlook::ComError(outlook::kEInvalidArg,
                          u"Cannot parse condition. Error at \"" +
                              std::u16string(filter.substr(std::min(pos, filter.size()))) + u"\".");
}

std::u16string Fold(std::u16string_view text) { return FoldSubject(text); }

bool IsSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

// The nearest minute, half a minute up, as the engines write restriction dates: an
// item at 09:22:39 is found by "9:23 AM".
int64_t Minute(double localDate) { return outlook::RestrictionMinute(localDate); }

// op is the integer value of Op, whose declared order (Equal, NotEqual, Less, LessEqual, Greater,
// GreaterEqual) gives cases 0 to 5, so reordering Op changes every comparison; default is
// GreaterEqual.
template <typename T>
bool Compare(const T& value, int op, const T& bound) {
  switch (op) {
    case 0: return value == bound;
    case 1: return value != bound;
    case 2: return value < bound;
    case 3: return value <= bound;
    case 4: return value > bound;
    default: return value >= bound;
  }
}

}  // namespace

Restriction Restriction::Parse(std::u16string_view filter, const platform::DateTimeFormat& format) {
  Restriction restriction;
  size_t pos = 0;
  const auto skip = [&] {
    while (pos < filter.size() && IsSpace(filter[pos])) ++pos;
  };
  while (true) {
    skip();
    const size_t termStart = pos;
    if (pos >= filter.size() || filter[pos] != u'[') CannotParse(filter, termStart);
    const size_t close = filter.find(u']', pos);
    if (close == std::u16string_view::npos) CannotParse(filter, termStart);
    const std::u16string name = Fold(filter.substr(pos + 1, close - pos - 1));
    Term term{};
    if (name == u"START") {
      term.field = Field::Start;
    } else if (name == u"END") {
      term.field = Field::End;
    } else if (name == u"SUBJECT") {
      term.field = Field::Subject;
    } else {
      CannotParse(filter, termStart);
    }
    pos = close + 1;
    skip();
    // Two-character operators come before their one-character prefixes, so "<=" is not read as "<"
    // followed by a value starting with "=".
    static const std::pair<std::u16string_view, Op> kOps[] = {
        {u"<>", Op::NotEqual}, {u"<=", Op::LessEqual}, {u">=", Op::GreaterEqual},
        {u"=", Op::Equal},     {u"<", Op::Less},       {u">", Op::Greater}};
    bool found = false;
    for (const auto& [text, op] : kOps) {
      if (filter.substr(pos, text.size()) == text) {
        term.op = op;
        pos += text.size();
        found = true;
        break;
      }
    }
    if (!found) CannotParse(filter, termStart);
    skip();
    if (pos >= filter.size() || (filter[pos] != u'\'' && filter[pos] != u'"'))
      CannotParse(filter, termStart);
    const char16_t quote = filter[pos++];
    std::u16string value;
    while (true) {
      if (pos >= filter.size()) CannotParse(filter, termStart);
      // A doubled quote stands for one literal quote: 'O''Hara' yields O'Hara; a single quote ends
      // the value.
      if (filter[pos] == quote) {
        if (pos + 1 < filter.size() && filter[pos + 1] == quote) {
          value += quote;
          pos += 2;
          continue;
        }
        ++pos;
        break;
      }
      value += filter[pos++];
    }
    if (term.field == Field::Subject) {
      term.text = Fold(value);
    } else {
      const auto date = ParseRestrictionDate(value, format);
      if (!date) CannotParse(filter, termStart);
      // The bound is rounded once, at parse time, with the same Minute rounding that Matches
      // applies to item times, so "9:23 AM" equals an item at 09:22:39.
      term.minute = Minute(*date);
    }
    restriction.terms_.push_back(std::move(term));
    skip();
    if (pos == filter.size()) break;
    // The connector matches in any case, and it must be followed by whitespace and more text, so a
    // filter ending in "And" fails with the error quoting from the connector.
    if (Fold(filter.substr(pos, 3)) != u"AND" || pos + 3 >= filter.size() ||
        !IsSpace(filter[pos + 3]))
      CannotParse(filter, pos);
    pos += 3;
  }
  return restriction;
}

Restriction Restriction::For(const outlook::AppointmentMatch& match) {
  Restriction restriction;
  restriction.terms_.push_back({Field::Start, Op::Equal, Minute(match.start), {}});
  restriction.terms_.push_back({Field::End, Op::Equal, Minute(match.end), {}});
  // An empty or absent subject adds no Subject term, so the match then rests on the times alone.
  if (match.subject && !match.subject->empty())
    restriction.terms_.push_back({Field::Subject, Op::Equal, 0, Fold(*match.subject)});
  return restriction;
}

bool Restriction::Matches(double start, double end, const std::u16string& subject) const {
  // The subject is folded lazily, at most once, and only when a Subject term exists.
  std::optional<std::u16string> folded;
  for (const auto& term : terms_) {
    const int op = static_cast<int>(term.op);
    if (term.field == Field::Subject) {
      if (!folded) folded = Fold(subject);
      if (!Compare(*folded, op, term.text)) return false;
    } else if (!Compare(Minute(term.field == Field::Start ? start : end), op, term.minute)) {
      return false;
    }
  }
  return true;
}

bool Restriction::MatchesSubject(const std::u16string& subject) const {
  const std::u16string folded = Fold(subject);
  for (const auto& term : terms_)
    if (term.field == Field::Subject && !Compare(folded, static_cast<int>(term.op), term.text))
      return false;
  return true;
}

// This is the tightest lower bound over all Start terms. Greater is exclusive, so "> 600" gives
// 601, and ">= 500" together with "> 600" gives 601. NotEqual and Less add no lower bound.
std::optional<int64_t> Restriction::FirstStartMinute() const {
  std::optional<int64_t> first;
  for (const auto& term : terms_) {
    if (term.field != Field::Start) continue;
    std::optional<int64_t> bound;
    if (term.op == Op::Equal || term.op == Op::GreaterEqual) bound = term.minute;
    if (term.op == Op::Greater) bound = term.minute + 1;
    if (bound && (!first || *bound > *first)) first = bound;
  }
  return first;
}

// This is the tightest upper bound over all Start terms. "< 600" gives 599, and "<= 700" together
// with "< 600" gives 599.
std::optional<int64_t> Restriction::LastStartMinute() const {
  std::optional<int64_t> last;
  for (const auto& term : terms_) {
    if (term.field != Field::Start) continue;
    std::optional<int64_t> bound;
    if (term.op == Op::Equal || term.op == Op::LessEqual) bound = term.minute;
    if (term.op == Op::Less) bound = term.minute - 1;
    if (bound && (!last || *bound < *last)) last = bound;
  }
  return last;
}

std::optional<std::u16string> Restriction::SubjectEqualTo() const {
  for (const auto& term : terms_)
    if (term.field == Field::Subject && term.op == Op::Equal) return term.text;
  return std::nullopt;
}

// Every term must hold, so appending the other restriction's terms gives the intersection of the
// two restrictions.
void Restriction::Add(const Restriction& other) {
  terms_.insert(terms_.end(), other.terms_.begin(), other.terms_.end());
}

}  // namespace mirelo::store
