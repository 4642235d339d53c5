#pragma once

#include "engine/import/file_in_hand.h"
#include "engine/import/override_queue.h"
#include "engine/import/parsed_event.h"

namespace mirelo {

// Changes the occurrence of a stored series that an override names, the way Outlook
// changes one: moves it, deletes it (STATUS:CANCELLED), or gives it its own texts and
// reminder. `zoned`: the series has its zone by now and its occurrences keep system
// local times. False (logged) when the occurrence cannot be found or changed.
bool ApplyOverride(const ParsedEvent& event, const SeriesOfFile& series, const FileInHand& file,
                   bool zoned);

}  // namespace mirelo
