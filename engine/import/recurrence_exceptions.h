#pragma once

#include <memory>
#include <string>

#include "engine/import/exception_pairing.h"
#include "engine/import/file_in_hand.h"
#include "engine/import/parsed_event.h"

namespace mirelo {

namespace outlook {
class AppointmentItem;
}

// Deletes and moves the new series' occurrences as its EXDATE and RDATE values say
// (or, without `apply`, only works out which), and returns them. The dates are read
// as the wall-clock times of the series' zone, `targetKey`.
ExceptionLists CreateExceptions(const ParsedEvent& event,
                                const std::shared_ptr<outlook::AppointmentItem>& item,
                                const std::string& targetKey, const FileInHand& file, bool apply);

// How the log names a series: "Item{Subject=..., Start=...} ".
std::string ItemDescription(const ParsedEvent& event, const outlook::AppointmentItem& item);

}  // namespace mirelo
