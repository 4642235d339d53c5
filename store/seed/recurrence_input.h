#pragma once

#include "store/seed/item_input.h"

namespace mirelo::outlook {
class AppointmentItem;
}

namespace mirelo::store {

// Puts the pattern on an unsaved item (its zone already set); and, once the item is
// saved, its exceptions. A move that Outlook refuses in the order given (an
// occurrence may not pass another) is tried again after the others.
void ApplyRecurrencePattern(outlook::AppointmentItem& item, const RecurrenceInput& input);
void ApplyRecurrenceExceptions(outlook::AppointmentItem& item, const RecurrenceInput& input);

}  // namespace mirelo::store
