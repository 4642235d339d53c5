#pragma once

#include <cstdint>
#include <optional>
#include <string>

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

}  // namespace mirelo
