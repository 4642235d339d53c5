/*
 * Supports the import subcommand. DefaultZoneFlag fills the options' default zone from --zone or
 * from the system. RunImport sets up the log echo, the encodings list, the converter and the
 * import engine, then runs the engine once and finishes the store's write groups. With a session,
 * the engine connects to the store; without one, it only receives the converter and the events go
 * to the dry-run sink.
 */
#include "cli/import_run.h"

#include <chrono>
#include <iostream>
#include <memory>

#include "cli/stream_user_interface.h"
#include "cli/terminal_run_interface.h"
#include "engine/core/log.h"
#include "engine/core/lumo_char_converter.h"
#include "engine/core/outlook/com_error.h"
#include "engine/core/outlook/redemption_factory.h"
#include "engine/core/supported_encodings_list.h"
#include "engine/core/system_time_zone.h"
#include "engine/core/time_zone_list.h"
#include "engine/core/time_zone_name.h"
#include "platform/terminal.h"
#include "platform/utf.h"
#include "store/calendar_store.h"

namespace mirelo::cli {

bool DefaultZoneFlag(const Arguments& arguments, ImportOptions& options, std::ostream& err) {
  // The name must equal a zone's display name as the zones command prints it after the offset, and
  // the first match wins.
  if (const auto name = arguments.Value("zone")) {
    std::vector<TimeZoneEntry> entries;
    GetAllTimezones(entries);
    for (const auto& entry : entries) {
      if (platform::ToUtf8(entry.displayName) == *name) {
        options.defaultZone = entry.rule;
        options.defaultZoneName = entry.displayName;
        return true;
      }
    }
    throw UsageError("unknown zone '" + *name + "' (see 'mirelo zones')");
  }
  if (!GetSystemTimezone(options.defaultZone)) {
    err << "mirelo: import: the system time zone cannot be read; name one with '--zone'\n";
    return false;
  }
  // When the system rule has no listed name, a GMT display name built from the rule is used
  // instead.
  if (FindTimezoneName(options.defaultZone, options.defaultZoneName) != 0)
    options.defaultZoneName = GmtDisplayName(options.defaultZone);
  return true;
}

std::optional<ImportSummary> RunImport(const ImportOptions& options,
                                       const std::optional<ExportFilter>& filter,
                                       CalendarSession* session, ParsedEventSink* dryRun,
                                       std::ostream& err) {
  // Only warnings and errors are echoed to err, each with its prefix, and only for the span of
  // this call.
  const ScopedLogEcho echo([&err](int level, const char*, std::string_view text) {
    if (level == kLevelWarning) err << "mirelo: import: warning: " << text << '\n';
    if (level == kLevelError) err << "mirelo: import: error: " << text << '\n';
  });
  StreamUserInterface messages(err);
  const SupportedEncodingsList list(SupportedEncodingsList::DefaultFile(), messages);
  LumoCharConverter converter(list);
  CvCalImport engine;
  if (session)
    engine.Connect(*session->Redemption(), converter);
  else
    engine.SetConverter(converter);
  // The bar is drawn only when err is the process's standard error and that stream is a terminal,
  // so a string stream or a redirected stderr gets no bar.
  const bool bar = &err == &std::cerr && platform::StandardErrorIsTerminal();
  TerminalRunInterface ui(err, bar);
  // Grouped, the store spends its time on the items rather than on a transaction for
  // each; other programs that use the store wait a quarter of a second at most.
  std::unique_ptr<store::WriteGroups> groups;
  // Write groups are taken only with a session, because a dry run has no store to write to.
  if (session) groups = session->GroupWrites(std::chrono::milliseconds(250));
  auto summary = engine.Run(options, filter, ui, dryRun);
  // Finish runs after the engine so the last group reaches the store. If it fails, the summary is
  // dropped and nullopt returned, since the last events may be missing.
  if (groups) {
    try {
      groups->Finish();
    } catch (const outlook::ComError& error) {
      err << "mirelo: import: error: " << platform::ToUtf8(error.Description())
          << "; the events imported last may be missing from the store\n";
      return std::nullopt;
    }
  }
  return summary;
}

}  // namespace mirelo::cli
