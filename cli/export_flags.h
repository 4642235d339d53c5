#pragma once

#include <cstdint>
#include <string>

#include "cli/arguments.h"
#include "engine/core/calendar_version.h"
#include "engine/core/supported_encodings_list.h"

namespace mirelo::cli {

// "--format ics|vcs" (default ics) as the export's version; another value throws
// UsageError.
CalendarVersion FormatFlag(const Arguments& arguments);
// "--encoding NAME" as a list name of `list` (default: its first); an unknown name
// throws UsageError.
std::u16string EncodingFlag(const Arguments& arguments, const SupportedEncodingsList& list);

}  // namespace mirelo::cli
