#include <iostream>

#include "cli/command.h"
#include "cli/filter_flags.h"
#include "cli/import_run.h"
#include "cli/parsed_event_json.h"
#include "cli/scratch_folder.h"
#include "cli/store_option.h"
#include "cli/store_session.h"
#include "cli/terminal_run_interface.h"
#include "engine/core/outlook/com_error.h"
#include "engine/core/outlook/folder.h"
#include "platform/utf.h"
#include "store/calendar_store.h"
#include "store/store_error.h"

namespace mirelo::cli {
namespace {

// Prints every accepted event as one line of JSON instead of storing it.
class DryRunPrinter : public ParsedEventSink {
 public:
  explicit DryRunPrinter(std::ostream& out) : out_(out) {}
  ImportFlow AddEvent(const ParsedEvent& event) override {
    Print(WriteParsedEventJson(event));
    return ImportFlow::kGoOn;
  }
  ImportFlow AddSeries(const ParsedEvent& event, const ExceptionLists& exceptions) override {
    auto json = WriteParsedEventJson(event);
    AddExceptionListsJson(exceptions, json);
    Print(json);
    return ImportFlow::kGoOn;
  }

 private:
  void Print(const nlohmann::ordered_json& json) {
    // A UID or a date is printed as the file wrote it; bytes that are no UTF-8 must
    // not cost the line.
    out_ << json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
  }

  std::ostream& out_;
};

ConflictMode ConflictFlag(const Arguments& arguments) {
  const auto mode = arguments.Value("conflict").value_or("duplicate");
  if (mode == "duplicate") return ConflictMode::kDuplicate;
  if (mode == "replace") return ConflictMode::kReplace;
  if (mode == "leave") return ConflictMode::kLeave;
  throw UsageError("option '--conflict' takes 'duplicate', 'replace' or 'leave'");
}

int RunImportChecked(const Arguments& arguments, std::ostream& out, std::ostream& err) {
  if (arguments.Positional().empty()) throw UsageError("name at least one file or folder");
  const bool dryRun = arguments.Has("dry-run");
  if (dryRun && (arguments.Has("store") || arguments.Has("outlook") || arguments.Has("folder") ||
                 arguments.Has("conflict")))
    throw UsageError(
        "a dry run stores nothing: '--store', '--outlook', '--folder' and '--conflict' do not "
        "apply");
  ImportOptions options;
  for (const auto& path : arguments.Positional()) options.paths.push_back(platform::FromUtf8(path));
  options.conflictMode = ConflictFlag(arguments);
  const auto filter = FilterFlags(arguments);
  if (!DefaultZoneFlag(arguments, options, err)) return kExitItemsFailed;

  // A dry run makes each series for a moment in a store of its own, to learn which
  // occurrences its dates delete and move.
  ScratchFolder scratch;
  std::unique_ptr<CalendarSession> session;
  if (dryRun) {
    std::error_code error;
    if (!scratch.Create("mirelo-dry-run-", error)) {
      err << "mirelo: import: no temporary folder for the store: " << error.message() << '\n';
      return kExitItemsFailed;
    }
    try {
      session = StoreSession(store::CalendarStore::Open(scratch.path() / "dry-run.mirelo"));
    } catch (const store::StoreError& storeError) {
      err << "mirelo: import: " << storeError.what() << '\n';
      return kExitItemsFailed;
    }
    options.folder = session->DefaultCalendar();
  } else {
    session = OpenSession(arguments, StoreUse::kWrite, err);
    if (!session) return kExitItemsFailed;
    options.folder = ChosenCalendarFolder(*session, arguments.Value("folder"), "import", err);
    if (!options.folder) return kExitItemsFailed;
  }
  DryRunPrinter printer(out);
  const auto summary = RunImport(options, filter, session.get(), dryRun ? &printer : nullptr, err);
  // The store's objects go before its folder does.
  options.folder.reset();
  session.reset();
  if (!summary) return kExitItemsFailed;
  const ImportCounts& counts = summary->counts;
  // A dry run's standard output is the events; the numbers go beside them.
  (dryRun ? err : out) << "total " << summary->Processed() << ", imported " << counts.imported
                       << ", failed " << counts.failed << ", skipped " << counts.skipped << '\n';
  return counts.failed || summary->unreadable ? kExitItemsFailed : kExitSuccess;
}

// A failure of the store itself (a locked or damaged file) ends the command with a
// message rather than an exception.
int RunImportCommand(const Arguments& arguments, std::ostream& out, std::ostream& err) {
  try {
    return RunImportChecked(arguments, out, err);
  } catch (const outlook::ComError& error) {
    err << "mirelo: import: " << platform::ToUtf8(error.Description()) << '\n';
  }
  return kExitItemsFailed;
}

}  // namespace

Command ImportCommand() {
  Command command{
      "import",
      "import vCalendar 1.0 and iCalendar 2.0 files (FILE|DIR...) into a calendar folder",
      {StoreFlag(),
       OutlookFlag(),
       {"folder", true,
        "the calendar folder (\\\\Store\\Folder path; default: the default calendar)"},
       {"conflict", true,
        "an event whose item is there already: duplicate (default), replace or leave"},
       {"zone", true,
        "the zone of dates that name none (default: the system's; see 'mirelo zones')"},
       {"dry-run", false, "store nothing; print each event the files hold as a line of JSON"}},
      true,
      RunImportCommand};
  const auto filters = FilterFlagSpecs();
  command.flags.insert(command.flags.end(), filters.begin(), filters.end());
  return command;
}

}  // namespace mirelo::cli
