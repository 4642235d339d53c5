#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ole_date.h"

namespace mirelo {

namespace outlook {
class AppointmentItem;
}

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
  uint32_t flags = 0;        // 0: no filtering
  std::u16string categories;  // names separated by the user's list separator
  uint32_t labelMask = 0;    // bit n - 1 for label n
  std::optional<OleDate> from;  // local dates; absent when not valid
  std::optional<OleDate> to;
};

// The list separator of the filter and of Outlook's categories text: the user
// locale's, ";" when it gives none.
std::u16string UserListSeparator();

// Categories split at `separator`, each trimmed of white space; the list ends at the
// first entry that is empty after trimming.
std::vector<std::u16string> SplitCategories(std::u16string_view text, std::u16string_view separator);

// Upper case for comparing names without regard to case (Latin, Greek, Cyrillic).
std::u16string UpperCase(std::u16string_view text);

// Whether the current item is exported. `label` is asked only when the label rule
// applies (reading it costs a property look-up).
bool FilterItem(const ExportFilter& filter, outlook::AppointmentItem& item,
                const std::function<int32_t()>& label, std::u16string_view separator);

// The display names of the labels in `mask`, joined by the separator and a blank.
std::u16string LabelNames(uint32_t mask, std::u16string_view separator);

}  // namespace mirelo
