/*
 * Checks and splits the date, duration and period texts of calendar files without converting them
 * to dates. IsValidDate accepts three fixed shapes, ParseDuration sums a duration's parts into
 * minutes with 64-bit arithmetic under a 32-bit ceiling, and ParsePeriod splits at the slash and
 * checks each side with the other two.
 */
#include "engine/import/date_value.h"

#include <limits>

namespace mirelo {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool IsValidDate(std::string_view text) {
  // Index 8 must be 'T' and index 15 'Z', so both checks apply only in the longer forms.
  if (text.size() != 8 && text.size() != 15 && text.size() != 16) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (i == 8) {
      if (c != 'T' && c != 't') return false;
    } else if (i == 15) {
      if (c != 'Z' && c != 'z') return false;
    } else if (!IsDigit(c)) {
      return false;
    }
  }
  return true;
}

bool ParseDuration(std::string_view text, int32_t& minutes) {
  size_t i = 0;
  int64_t sign = 1;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) sign = text[i++] == '-' ? -1 : 1;
  if (i >= text.size() || (text[i] != 'P' && text[i] != 'p')) return false;
  ++i;
  int64_t total = 0;
  constexpr int64_t kLimit = std::numeric_limits<int32_t>::max();
  while (i < text.size()) {
    // A 'T' is skipped wherever it appears, so 'M' always means minutes.
    if (text[i] == 'T' || text[i] == 't') {
      ++i;
      continue;
    }
    if (!IsDigit(text[i])) return false;
    int64_t number = 0;
    while (i < text.size() && IsDigit(text[i])) {
      number = number * 10 + (text[i++] - '0');
      // The per-number bound keeps `number * 10080` well inside int64, so no multiplication below
      // can overflow.
      if (number > kLimit * 60) return false;
    }
    // A number without a unit letter is rejected.
    if (i >= text.size()) return false;
    switch (text[i++]) {
      case 'W':
      case 'w': total += number * 10080; break;
      case 'D':
      case 'd': total += number * 1440; break;
      case 'H':
      case 'h': total += number * 60; break;
      case 'M':
      case 'm': total += number; break;
      case 'S':
      // Seconds are divided part by part: "PT90S" gives 1 minute, but "PT30S30S" gives 0.
      case 's': total += number / 60; break;
      default: return false;
    }
    if (total > kLimit) return false;
  }
  minutes = static_cast<int32_t>(sign * total);
  return true;
}

bool ParsePeriod(std::string_view text, std::string& start, std::string& end,
                 std::string& duration) {
  const size_t slash = text.find('/');
  if (slash == std::string_view::npos) return false;
  const std::string_view first = text.substr(0, slash);
  const std::string_view second = text.substr(slash + 1);
  // A '-' as the second part's first character is refused; '+' or 'P' selects the duration form.
  if (!IsValidDate(first) || second.empty() || second.front() == '-') return false;
  if (second.front() == '+' || second.front() == 'P' || second.front() == 'p') {
    int32_t minutes = 0;
    if (!ParseDuration(second, minutes)) return false;
    // ParseDuration only validates here; the duration is kept as written.
    start = first;
    end.clear();
    duration = second;
    return true;
  }
  if (!IsValidDate(second)) return false;
  start = first;
  end = second;
  duration.clear();
  return true;
}

}  // namespace mirelo
