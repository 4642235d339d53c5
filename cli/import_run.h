#pragma once

#include <optional>
#include <ostream>

#include "cli/arguments.h"
#include "cli/calendar_session.h"
#include "engine/import/vcal_import.h"

namespace mirelo::cli {

// "--zone NAME" into the options' default zone, or the system's zone; false (with a
// message) when the system's cannot be read. An unknown name throws UsageError.
bool DefaultZoneFlag(const Arguments& arguments, ImportOptions& options, std::ostream& err);

// One import run of the tool: problems on `err` in the log's words, a progress bar
// there when it is a terminal. Into the options' folder of `session`, or into `dryRun`.
std::optional<ImportSummary> RunImport(const ImportOptions& options,
                                       const std::optional<ExportFilter>& filter,
                                       CalendarSession* session, ParsedEventSink* dryRun,
                                       std::ostream& err);

}  // namespace mirelo::cli
