#pragma once

#include <nlohmann/json.hpp>

#include "engine/import/parsed_event.h"

namespace mirelo::cli {

// An event as the import's dry run shows it: the record's own field names, texts in
// UTF-8, an absent text and the default zone's key as null.
nlohmann::ordered_json WriteParsedEventJson(const ParsedEvent& event);

}  // namespace mirelo::cli
