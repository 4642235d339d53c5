#pragma once

#include "engine/core/outlook/mapi_utils.h"
#include "store/calendar_store.h"
#include "store/seed/item_input.h"

namespace mirelo::store {

// Creates and saves one appointment from a checked input, in one transaction. The
// folder is made when missing, in the same transaction, so an item that fails
// leaves no folder behind; a folder of another item type fails with a ComError
// before anything is written.
void CreateItemFromInput(const store::CalendarStore& store, outlook::MapiUtils& mapi,
                         const ItemInput& input);

}  // namespace mirelo::store
