/*
 * Builds one ExportFilter record from the filter flags that the import and export wizards share.
 * Each given flag sets its field together with its bit in flags. The mode flags choose between the
 * include and exclude bits for categories and labels, and the date flags are parsed as ISO local
 * times and checked for order. A bad value throws UsageError, and the result is empty when no
 * filter flag appears at all.
 */
#include "cli/filter_flags.h"

#include <sstream>

#include "cli/iso_date.h"
#include "engine/core/category_list.h"
#include "engine/core/ole_date.h"
#include "platform/utf.h"

namespace mirelo::cli {
namespace {

// When the mode flag is absent, the result is true (include). A mode given without its list flag
// is refused outright.
bool IncludeMode(const Arguments& arguments, const std::string& flag, const std::string& listFlag) {
  const auto mode = arguments.Value(flag);
  if (!mode) return true;
  if (!arguments.Has(listFlag))
    throw UsageError("option '--" + flag + "' needs '--" + listFlag + "'");
  if (*mode == "include") return true;
  if (*mode == "exclude") return false;
  throw UsageError("option '--" + flag + "' takes 'include' or 'exclude'");
}

OleDate DateFlag(const Arguments& arguments, const std::string& flag) {
  // This is called only when the flag is present, which is why the value is dereferenced
  // unchecked. A date-only value means midnight of that day, and unlike list's --occurrences, --to
  // is not extended to the day's end.
  const auto parsed = ParseIsoDate(*arguments.Value(flag));
  if (!parsed)
    throw UsageError("option '--" + flag +
                     "' takes a date (2010-03-04) or a local time "
                     "(2010-03-04T09:30)");
  return parsed->date;
}

}  // namespace

std::vector<std::string> SplitList(const std::string& text) {
  std::vector<std::string> parts;
  std::stringstream in(text);
  // Input is split on ',' only, and each piece is trimmed of spaces and tabs, so " a, ,b " gives
  // ["a", "b"].
  for (std::string part; std::getline(in, part, ',');) {
    const auto first = part.find_first_not_of(" \t");
    const auto last = part.find_last_not_of(" \t");
    if (first != std::string::npos) parts.push_back(part.substr(first, last - first + 1));
  }
  return parts;
}

std::vector<FlagSpec> FilterFlagSpecs() {
  return {{"skip-all-day", false, "filter: leave out all-day events"},
          {"skip-private", false, "filter: leave out items that are not of normal sensitivity"},
          {"categories", true, "filter: categories separated by ','"},
          {"categories-mode", true, "include (default: only items with one of them) or exclude"},
          {"labels", true, "filter: label numbers 1-10 separated by ','"},
          {"labels-mode", true, "include (default: only items with one of them) or exclude"},
          {"from", true, "filter: only items ending after this local date or time"},
          {"to", true, "filter: only items starting before this local date or time"}};
}

std::optional<ExportFilter> FilterFlags(const Arguments& arguments) {
  ExportFilter filter;
  bool given = false;
  if (arguments.Has("skip-all-day")) filter.flags |= kFilterNoAllDay, given = true;
  if (arguments.Has("skip-private")) filter.flags |= kFilterNoPrivate, given = true;
  // The mode is checked before the list is read, so --categories-mode without --categories throws
  // even when nothing else is set.
  const bool includeCategories = IncludeMode(arguments, "categories-mode", "categories");
  if (const auto list = arguments.Value("categories")) {
    const auto names = SplitList(*list);
    if (names.empty()) throw UsageError("option '--categories' needs at least one category");
    // The record separates categories as Outlook does, by the user's list separator.
    const std::u16string separator = UserListSeparator();
    for (const auto& name : names) {
      // The separator goes only between names: a and b with the separator ';' become "a;b".
      if (!filter.categories.empty()) filter.categories += separator;
      filter.categories += platform::FromUtf8(name);
    }
    filter.flags |= includeCategories ? kFilterIncludeCategories : kFilterExcludeCategories;
    given = true;
  }
  const bool includeLabels = IncludeMode(arguments, "labels-mode", "labels");
  if (const auto list = arguments.Value("labels")) {
    const auto labels = SplitList(*list);
    if (labels.empty()) throw UsageError("option '--labels' needs at least one label number");
    for (const auto& label : labels) {
      // A label must be one or two digits with a value from 1 to kLabelCount. The size test keeps
      // a long digit string away from stoi, where it could overflow.
      if (label.size() > 2 || label.find_first_not_of("0123456789") != std::string::npos ||
          std::stoi(label) < 1 || std::stoi(label) > kLabelCount)
        throw UsageError("option '--labels' takes label numbers from 1 to 10");
      // Label n sets bit n-1, so labels 1,3 give the mask 0b101 = 5, and a duplicate label sets
      // the same bit again.
      filter.labelMask |= 1u << (std::stoi(label) - 1);
    }
    filter.flags |= includeLabels ? kFilterIncludeLabels : kFilterExcludeLabels;
    given = true;
  }
  if (arguments.Has("from")) filter.from = DateFlag(arguments, "from");
  if (arguments.Has("to")) filter.to = DateFlag(arguments, "to");
  // Either bound alone turns on the range. Equal bounds are refused because --to must lie strictly
  // after --from.
  if (filter.from || filter.to) {
    // Dates before 1899-12-30 do not order as numbers: compare the points in time.
    if (filter.from && filter.to &&
        !(OleDateToSeconds(*filter.from) < OleDateToSeconds(*filter.to)))
      throw UsageError("the date range ends before it starts ('--to' must be after '--from')");
    filter.flags |= kFilterDateRange;
    given = true;
  }
  if (!given) return std::nullopt;
  return filter;
}

}  // namespace mirelo::cli
