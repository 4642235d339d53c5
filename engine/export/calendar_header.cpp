/*
 * Builds the product identifier and the opening lines of an exported calendar file, each line
 * ending in CRLF.
 */
#include "engine/export/calendar_header.h"

#include "engine/core/calendar_version.h"
#include "mirelo/version.h"

namespace mirelo {

std::string ProductId() {
  return "-//Tavrin Corporation//Mirelo " + std::to_string(kVersionMajor) + "." +
         std::to_string(kVersionMinor) + "//EN";
}

int WriteHeader(CalendarVersion version, std::string& buffer) {
  // The version is checked before anything is appended, so an unknown version leaves the buffer
  // untouched.
  if (version != CalendarVersion::kVCalendar10 && version != CalendarVersion::kICalendar20)
    return -1;
  buffer += "BEGIN:VCALENDAR\r\n";
  buffer += "PRODID:" + ProductId() + "\r\n";
  buffer += version == CalendarVersion::kICalendar20 ? "VERSION:2.0\r\n" : "VERSION:1.0\r\n";
  if (version == CalendarVersion::kICalendar20) buffer += "METHOD:PUBLISH\r\n";
  return 0;
}

}  // namespace mirelo
