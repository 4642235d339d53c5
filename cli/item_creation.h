#pragma once

#include "cli/item_spec.h"
#include "engine/core/outlook/mapi_utils.h"
#include "store/calendar_store.h"

namespace mirelo::cli {

// Creates and saves one appointment from a checked spec, in one transaction. The
// folder is made when missing; a folder of another item type fails with a
// ComError before anything is written.
void CreateItemFromSpec(const store::CalendarStore& store, outlook::MapiUtils& mapi,
                        const ItemSpec& spec);

}  // namespace mirelo::cli
