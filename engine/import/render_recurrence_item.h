#pragma once

#include <memory>
#include <vector>

#include "engine/core/ole_date.h"

namespace mirelo {

namespace outlook {
class AppointmentItem;
}

// The starts (system-local, whole seconds) of a saved series' occurrences from `from`
// to `to`, to the minute, as Outlook expands them in the series' folder. False, with
// the error logged, when Outlook cannot list them.
bool RenderRecurrenceItem(const std::shared_ptr<outlook::AppointmentItem>& appointment,
                          OleDate from, OleDate to, std::vector<OleDate>& occurrences);

}  // namespace mirelo
