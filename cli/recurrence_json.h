#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "cli/item_input.h"
#include "engine/core/outlook/recurrence_pattern.h"

namespace mirelo::cli {

// The `recurrence` member of an item: the pattern's fields, its end and its
// exceptions. Throws ItemJsonError (cli/item_json.h) for what cannot be taken.
RecurrenceInput ReadRecurrenceJson(const nlohmann::json& value, const std::string& member);
nlohmann::ordered_json WriteRecurrenceJson(outlook::RecurrencePattern& pattern);

// Puts the pattern on an unsaved item (its zone already set); and, once the item is
// saved, its exceptions. A move that Outlook refuses in the order given (an
// occurrence may not pass another) is tried again after the others.
void ApplyRecurrencePattern(outlook::AppointmentItem& item, const RecurrenceInput& input);
void ApplyRecurrenceExceptions(outlook::AppointmentItem& item, const RecurrenceInput& input);

}  // namespace mirelo::cli
