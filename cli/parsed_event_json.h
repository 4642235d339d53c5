#pragma once

#include <nlohmann/json.hpp>

#include "engine/import/exception_pairing.h"
#include "engine/import/parsed_event.h"

namespace mirelo::cli {

// An event as the import's dry run shows it: the record's own field names, texts in
// UTF-8, an absent text and the default zone's key as null.
nlohmann::ordered_json WriteParsedEventJson(const ParsedEvent& event);
// A series' deleted and moved occurrences, as local times of the series' zone, added
// to its event's JSON as "Deleted" and "Moved".
void AddExceptionListsJson(const ExceptionLists& exceptions, nlohmann::ordered_json& json);

}  // namespace mirelo::cli
