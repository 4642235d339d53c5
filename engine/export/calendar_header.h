#pragma once

#include <cstdint>
#include <string>

#include "engine/core/calendar_version.h"

namespace mirelo {

// The product identifier of the files written: "-//Tavrin Corporation//Mirelo 1.0//EN"
// with the product's major and minor version.
std::string ProductId();

// Appends the calendar header for version 10 or 20 ("BEGIN:VCALENDAR", PRODID,
// VERSION, and for 2.0 "METHOD:PUBLISH"); -1 for any other version, 0 otherwise.
int WriteHeader(CalendarVersion version, std::string& buffer);

}  // namespace mirelo
