#include "tests/support/text_diff.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace mirelo::test {
namespace {

// Lines with their CR kept, so that a missing CR is a difference like any other.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t begin = 0;
  while (begin < text.size()) {
    const size_t end = text.find('\n', begin);
    if (end == std::string::npos) {
      lines.push_back(text.substr(begin));
      break;
    }
    lines.push_back(text.substr(begin, end - begin));
    begin = end + 1;
  }
  return lines;
}

// A trailing CR is invisible on a terminal: spelled out where it alone differs.
std::string Shown(const std::string& line, bool crMatters) {
  if (!line.empty() && line.back() == '\r')
    return crMatters ? line.substr(0, line.size() - 1) + "\\r" : line.substr(0, line.size() - 1);
  return line;
}

std::string WithoutCr(const std::string& line) {
  return !line.empty() && line.back() == '\r' ? line.substr(0, line.size() - 1) : line;
}

enum class Edit { kKeep, kRemove, kAdd };

struct Step {
  Edit edit;
  size_t expectedLine;  // index of the line in `expected` (kKeep, kRemove)
  size_t actualLine;    // index of the line in `actual` (kKeep, kAdd)
};

// The shortest edit script through a table of longest common subsequences: the
// reference files are small enough for its quadratic size.
std::vector<Step> EditScript(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  std::vector<std::vector<size_t>> common(a.size() + 1, std::vector<size_t>(b.size() + 1, 0));
  for (size_t i = a.size(); i-- > 0;)
    for (size_t j = b.size(); j-- > 0;)
      common[i][j] =
          a[i] == b[j] ? common[i + 1][j + 1] + 1 : std::max(common[i + 1][j], common[i][j + 1]);
  std::vector<Step> steps;
  size_t i = 0, j = 0;
  while (i < a.size() || j < b.size()) {
    if (i < a.size() && j < b.size() && a[i] == b[j]) {
      steps.push_back({Edit::kKeep, i++, j++});
    } else if (i < a.size() && (j == b.size() || common[i + 1][j] >= common[i][j + 1])) {
      steps.push_back({Edit::kRemove, i++, j});  // removals first, as diff shows them
    } else {
      steps.push_back({Edit::kAdd, i, j++});
    }
  }
  return steps;
}

}  // namespace

std::string UnifiedDiff(const std::string& expected, const std::string& actual) {
  if (expected == actual) return "";
  const auto a = SplitLines(expected);
  const auto b = SplitLines(actual);
  const auto steps = EditScript(a, b);
  // Line ends that differ only in their CR are worth spelling out.
  bool crMatters = false;
  for (const auto& step : steps)
    if (step.edit == Edit::kRemove)
      for (const auto& line : b)
        if (line != a[step.expectedLine] && WithoutCr(line) == WithoutCr(a[step.expectedLine]))
          crMatters = true;
  constexpr size_t kContext = 3;
  std::string diff;
  size_t at = 0;
  while (at < steps.size()) {
    while (at < steps.size() && steps[at].edit == Edit::kKeep) ++at;
    if (at == steps.size()) break;
    // A hunk: the changes from here, joined while fewer than twice the context lies
    // between them, with the context around.
    const size_t begin = at >= kContext ? at - kContext : 0;
    size_t end = at;
    while (end < steps.size()) {
      size_t kept = 0;
      while (end + kept < steps.size() && steps[end + kept].edit == Edit::kKeep) ++kept;
      if (end + kept == steps.size() || kept > 2 * kContext) {
        end = std::min(steps.size(), end + std::min(kept, kContext));
        break;
      }
      end += kept;
      while (end < steps.size() && steps[end].edit != Edit::kKeep) ++end;
    }
    size_t expectedCount = 0, actualCount = 0;
    for (size_t k = begin; k < end; ++k) {
      if (steps[k].edit != Edit::kAdd) ++expectedCount;
      if (steps[k].edit != Edit::kRemove) ++actualCount;
    }
    diff += "@@ -" + std::to_string(steps[begin].expectedLine + (expectedCount ? 1 : 0)) + "," +
            std::to_string(expectedCount) + " +" +
            std::to_string(steps[begin].actualLine + (actualCount ? 1 : 0)) + "," +
            std::to_string(actualCount) + " @@\n";
    for (size_t k = begin; k < end; ++k) {
      switch (steps[k].edit) {
        case Edit::kKeep: diff += " " + Shown(a[steps[k].expectedLine], crMatters) + "\n"; break;
        case Edit::kRemove: diff += "-" + Shown(a[steps[k].expectedLine], crMatters) + "\n"; break;
        case Edit::kAdd: diff += "+" + Shown(b[steps[k].actualLine], crMatters) + "\n"; break;
      }
    }
    at = end;
  }
  if (diff.empty()) diff = "(the texts differ in their last line end)\n";
  return diff;
}

}  // namespace mirelo::test
