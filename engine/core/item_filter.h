#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/ole_date.h"

namespace mirelo {

// Flag bits of the filter record.
inline constexpr uint32_t kFilterNoAllDay = 0x01;
inline constexpr uint32_t kFilterNoPrivate = 0x02;  // only items of normal sensitivity
inline constexpr uint32_t kFilterExcludeCategories = 0x04;
inline constexpr uint32_t kFilterIncludeCategories = 0x08;
inline constexpr uint32_t kFilterExcludeLabels = 0x10;
inline constexpr uint32_t kFilterIncludeLabels = 0x20;
inline constexpr uint32_t kFilterDateRange = 0x40;

inline constexpr int kLabelCount = 10;
inline constexpr int kBirthdayLabel = 8;

// The filter record both wizards' filter pages fill and both engines apply.
struct ExportFilter {
  uint32_t flags = 0;           // 0: no filtering
  std::u16string categories;    // names separated by the user's list separator
  uint32_t labelMask = 0;       // bit n - 1 for label n
  std::optional<OleDate> from;  // local dates; absent when not valid
  std::optional<OleDate> to;
};

// What a filter looks at of an item, the same for an Outlook item the export meets
// and an event the import reads; each is asked only when a rule needs it.
class FilterFacts {
 public:
  virtual ~FilterFacts() = default;
  // System-local times; none when not known.
  virtual std::optional<OleDate> Start() = 0;
  virtual std::optional<OleDate> End() = 0;
  virtual bool AllDay() = 0;
  // Private or confidential: of other than normal sensitivity.
  virtual bool Private() = 0;
  // The names joined with the list separator the filter is given.
  virtual std::u16string Categories() = 0;
  // Whether the item has one of the labels of `mask` (bit n - 1 for label n).
  virtual bool HasLabel(uint32_t mask) = 0;
};

// Where the filter's warnings go: the engine's source and its words for an empty label
// mask.
struct FilterLog {
  const char* source;
  const char* noLabels;
};

// Whether an item with these facts passes `filter`: the rules of its flags, a skipped
// rule (an empty category list or label mask) logged as a warning. Both category
// lists are joined with `separator`, the user's list separator.
bool PassesFilter(const ExportFilter& filter, FilterFacts& facts, std::u16string_view separator,
                  const FilterLog& log);

}  // namespace mirelo
