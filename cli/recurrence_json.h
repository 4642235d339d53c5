#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/outlook/recurrence_pattern.h"
#include "store/seed/item_input.h"

namespace mirelo::cli {

// The `recurrence` member of an item: the pattern's fields, its end and its
// exceptions. Throws ItemJsonError (cli/item_json.h) for what cannot be taken.
store::RecurrenceInput ReadRecurrenceJson(const nlohmann::json& value, const std::string& member);
nlohmann::ordered_json WriteRecurrenceJson(outlook::RecurrencePattern& pattern);

}  // namespace mirelo::cli
