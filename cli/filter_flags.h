#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "engine/core/item_filter.h"

namespace mirelo::cli {

// The pieces of a comma-separated option value, trimmed, empty ones left out.
std::vector<std::string> SplitList(const std::string& text);

// The flags of the filter page both wizards share.
std::vector<FlagSpec> FilterFlagSpecs();
// The filter record of the filter flags; nothing when none was given, so that the
// filter page is not shown at all. Bad values throw UsageError.
std::optional<ExportFilter> FilterFlags(const Arguments& arguments);

}  // namespace mirelo::cli
