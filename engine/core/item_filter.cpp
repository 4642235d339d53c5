/*
 * Decides whether one item passes the filter. The rule bits in filter.flags are checked in turn
 * (all-day, private, categories, labels, date range), and the first rule that fails returns false.
 * The FilterFacts object is asked for a fact only when its rule is set. A category or label rule
 * with an empty list or mask is logged as a warning and skipped instead of failing the item.
 */
#include "engine/core/item_filter.h"

#include <algorithm>
#include <set>

#include "engine/core/category_list.h"
#include "engine/core/log.h"
#include "engine/core/text_case.h"

namespace mirelo {
namespace {

// Names compare ignoring case.
bool CategoriesMatch(const ExportFilter& filter, const std::u16string& own,
                     std::u16string_view separator) {
  // Both sides are upper-cased before splitting, so the set lookup ignores case.
  std::set<std::u16string> wanted;
  for (const auto& name : SplitCategories(UpperCase(filter.categories), separator))
    wanted.insert(name);
  const auto names = SplitCategories(UpperCase(own), separator);
  return std::any_of(names.begin(), names.end(),
                     [&](const std::u16string& name) { return wanted.count(name) != 0; });
}

bool Before(std::optional<OleDate> a, std::optional<OleDate> b) {
  const auto left = a ? OleDateToSeconds(*a) : std::nullopt;
  const auto right = b ? OleDateToSeconds(*b) : std::nullopt;
  // False unless both dates exist, both convert to seconds, and `a` is strictly earlier.
  return left && right && *left < *right;
}

}  // namespace

bool PassesFilter(const ExportFilter& filter, FilterFacts& facts, std::u16string_view separator,
                  const FilterLog& log) {
  if (filter.flags == 0) return true;
  if ((filter.flags & kFilterNoAllDay) && facts.AllDay()) return false;
  if ((filter.flags & kFilterNoPrivate) && facts.Private()) return false;
  if (filter.flags & (kFilterExcludeCategories | kFilterIncludeCategories)) {
    if (filter.categories.empty()) {
      LogWarning(log.source, 0, "filter.Categories empty");
    } else {
      const bool match = CategoriesMatch(filter, facts.Categories(), separator);
      // With both the exclude and the include bit set, a matching item fails on exclude and a
      // non-matching one on include, so no item passes.
      if ((filter.flags & kFilterExcludeCategories) && match) return false;
      if ((filter.flags & kFilterIncludeCategories) && !match) return false;
    }
  }
  if (filter.flags & (kFilterExcludeLabels | kFilterIncludeLabels)) {
    if (filter.labelMask == 0) {
      LogWarning(log.source, 0, "%s", log.noLabels);
    } else {
      const bool match = facts.HasLabel(filter.labelMask);
      if ((filter.flags & kFilterExcludeLabels) && match) return false;
      if ((filter.flags & kFilterIncludeLabels) && !match) return false;
    }
  }
  if (filter.flags & kFilterDateRange) {
    // An item starts before the range's end and ends after its start; what is not
    // known does not leave it out.
    const auto start = facts.Start();
    // A start that does not convert to seconds skips this check. Because Before needs a strictly
    // earlier start, an item starting exactly at `to` is left out.
    if (filter.to && start && OleDateToSeconds(*start) && !Before(start, filter.to)) return false;
    const auto end = facts.End();
    // In the same way, an item ending exactly at `from` is left out, since `from` must be strictly
    // before the end.
    if (filter.from && end && OleDateToSeconds(*end) && !Before(filter.from, end)) return false;
  }
  return true;
}

}  // namespace mirelo
