#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/item_filter.h"

namespace mirelo {

namespace outlook {
class AppointmentItem;
}

// Whether the current item is exported. `label` is asked only when the label rule
// applies (reading it costs a property look-up).
bool FilterItem(const ExportFilter& filter, outlook::AppointmentItem& item,
                const std::function<int32_t()>& label, std::u16string_view separator);

// The display names of the labels in `mask`, joined by the separator and a blank.
std::u16string LabelNames(uint32_t mask, std::u16string_view separator);

}  // namespace mirelo
