#pragma once

#include "store/item_record.h"
#include "store/store_context.h"

namespace mirelo::store {

// Keeps a master consistent with its pattern before it is saved: its start falls on
// the pattern's first occurrence (Outlook moves it there), the end of a series that
// ends is its last occurrence, and the named pattern dates are the UTC moments of
// the first and last occurrence's days (midnight of the item's zone), or of the
// item's own start and end when it does not recur.
void PrepareMaster(const StoreContext& context, ItemRecord& record);

// Recomputes the last day of a series that ends after a number of occurrences.
void RenewPatternEnd(RecurrenceRecord& pattern);

}  // namespace mirelo::store
