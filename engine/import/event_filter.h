#pragma once

#include "engine/core/item_filter.h"
#include "engine/import/file_in_hand.h"
#include "engine/import/parsed_event.h"

namespace mirelo {

// Whether the import keeps the event: the filter both engines apply, over what the
// event says of itself.
bool PassesImportFilter(const ExportFilter& filter, const ParsedEvent& event,
                        const FileInHand& file);

}  // namespace mirelo
