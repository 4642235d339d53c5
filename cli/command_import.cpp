#include <iostream>

#include "cli/command.h"
#include "cli/parsed_event_json.h"
#include "cli/stream_user_interface.h"
#include "cli/terminal_run_interface.h"
#include "engine/core/log.h"
#include "engine/core/lumo_char_converter.h"
#include "engine/core/supported_encodings_list.h"
#include "engine/core/system_time_zone.h"
#include "engine/core/time_zone_list.h"
#include "engine/core/time_zone_name.h"
#include "engine/import/vcal_import.h"
#include "platform/terminal.h"
#include "platform/utf.h"

namespace mirelo::cli {
namespace {

// Prints every accepted event as one line of JSON instead of storing it.
class DryRunPrinter : public ParsedEventSink {
 public:
  explicit DryRunPrinter(std::ostream& out) : out_(out) {}
  int AddEvent(const ParsedEvent& event) override {
    // A UID or a date is printed as the file wrote it; bytes that are no UTF-8 must
    // not cost the line.
    out_ << WriteParsedEventJson(event).dump(-1, ' ', false,
                                             nlohmann::ordered_json::error_handler_t::replace)
         << '\n';
    return 0;
  }

 private:
  std::ostream& out_;
};

// The default zone: the one named, or the system's.
bool DefaultZone(const Arguments& arguments, ImportOptions& options, std::ostream& err) {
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
  if (FindTimezoneName(options.defaultZone, options.defaultZoneName) != 0)
    options.defaultZoneName = GmtDisplayName(options.defaultZone);
  return true;
}

int RunImport(const Arguments& arguments, std::ostream& out, std::ostream& err) {
  if (!arguments.Has("dry-run"))
    throw UsageError("this version reads calendar files with '--dry-run' only");
  if (arguments.Positional().empty()) throw UsageError("name at least one file or folder");
  ImportOptions options;
  for (const auto& path : arguments.Positional()) options.paths.push_back(platform::FromUtf8(path));
  if (!DefaultZone(arguments, options, err)) return kExitItemsFailed;

  // The problems of the files, as the log words them.
  const ScopedLogEcho echo([&err](int level, const char*, std::string_view text) {
    if (level == kLevelWarning) err << "mirelo: import: warning: " << text << '\n';
    if (level == kLevelError) err << "mirelo: import: error: " << text << '\n';
  });
  StreamUserInterface messages(err);
  const SupportedEncodingsList list(SupportedEncodingsList::DefaultFile(), messages);
  LumoCharConverter converter(list);
  CvCalImport engine;
  engine.SetConverter(converter);
  const bool bar = &err == &std::cerr && platform::StandardErrorIsTerminal();
  TerminalRunInterface ui(err, bar);
  DryRunPrinter printer(out);
  const auto summary = engine.Run(options, std::nullopt, ui, printer);
  if (!summary) return kExitItemsFailed;
  const ImportCounts& counts = summary->counts;
  err << "total " << summary->Processed() << ", imported " << counts.imported << ", failed "
      << counts.failed << ", skipped " << counts.skipped << '\n';
  return counts.failed ? kExitItemsFailed : kExitSuccess;
}

}  // namespace

Command ImportCommand() {
  return {"import",
          "read vCalendar 1.0 and iCalendar 2.0 files (FILE|DIR...)",
          {{"dry-run", false, "print each event the files hold as a line of JSON"},
           {"zone", true,
            "the zone of dates that name none (default: the system's; see "
            "'mirelo zones')"}},
          true,
          RunImport};
}

}  // namespace mirelo::cli
