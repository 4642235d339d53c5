/*
 * Implements the convert command. The named files and folders are imported into a calendar store
 * created in a scratch folder. That store's default calendar is exported as one file into the
 * folder of --out, and the file is then renamed to the --out name. The format comes from --format
 * or the output's extension, and the encoding from --encoding or the list's first entry. Usage
 * faults throw UsageError, other failures are reported on err as kExitItemsFailed, and every store
 * object is released inside one block so that the scratch folder can be removed afterwards.
 */
#include <filesystem>
#include <iostream>
#include <optional>

#include "cli/command.h"
#include "cli/export_flags.h"
#include "cli/import_run.h"
#include "cli/scratch_folder.h"
#include "cli/store_session.h"
#include "cli/stream_user_interface.h"
#include "cli/terminal_run_interface.h"
#include "engine/core/lumo_char_converter.h"
#include "engine/core/outlook/com_error.h"
#include "engine/core/supported_encodings_list.h"
#include "engine/export/vcal_export.h"
#include "platform/output_file.h"
#include "platform/path_text.h"
#include "platform/terminal.h"
#include "platform/utf.h"
#include "store/calendar_store.h"
#include "store/store_error.h"

namespace mirelo::cli {
namespace {

// The export's format: the option, else the output's extension.
CalendarVersion ConvertFormat(const Arguments& arguments, const std::filesystem::path& out) {
  // An explicit --format wins over the extension, so "--out x.txt --format vcs" is accepted;
  // FormatFlag throws UsageError for any value but ics or vcs.
  if (arguments.Has("format")) return FormatFlag(arguments);
  const auto extension = out.extension();
  // The comparison is exact: "out.ICS", or a name with no extension, falls through to the
  // UsageError.
  if (extension == ".ics") return CalendarVersion::kICalendar20;
  if (extension == ".vcs") return CalendarVersion::kVCalendar10;
  throw UsageError("name the output's format with '--format ics' or '--format vcs'");
}

// Exports the default calendar of `store` into `directory` as one file; the file
// written, or empty (with a message) when there is none.
std::filesystem::path ExportCalendar(const store::CalendarStore& store, ExportOptions options,
                                     std::ostream& out, std::ostream& err, bool& failed) {
  StreamUserInterface messages(err);
  // The encodings list is loaded again for the converter; the one used to check --encoding is gone
  // by now, and messages about reading it go to err.
  const SupportedEncodingsList list(SupportedEncodingsList::DefaultFile(), messages);
  LumoCharConverter converter(list);
  // `options` is taken by value, so setting the folder here leaves the caller's copy without a
  // reference into the store.
  options.folder = store.DefaultCalendar();
  CvCalExport engine;
  // The engine must be connected to the store's Redemption and the converter before Run.
  engine.Connect(*store.Redemption(), converter);
  // The progress bar is asked for only when err is the process's own standard error and that is a
  // terminal; a redirected or in-memory stream gets bar set to false.
  const bool bar = &err == &std::cerr && platform::StandardErrorIsTerminal();
  TerminalRunInterface ui(err, bar);
  // Run is given no filter and no selection.
  const auto result = engine.Run(options, std::nullopt, nullptr, ui);
  // An empty result means the export did not run at all; items that fail inside a run are counted
  // in result->failed instead.
  if (!result) {
    err << "mirelo: convert: the export could not run (see the log)\n";
    failed = true;
    return {};
  }
  out << "export: total " << result->selected << ", exported " << result->exported << ", failed "
      << result->failed << ", skipped " << result->skipped << '\n';
  // Item failures still reach the caller through `failed` when a file was written.
  failed = result->failed != 0;
  // With oneFile set, only the first file name matters; when there is none the caller reports that
  // no file was written.
  if (result->fileNames.empty()) return {};
  return result->FilePath(0);
}

int RunConvertChecked(const Arguments& arguments, std::ostream& out, std::ostream& err) {
  // The checks that throw UsageError all run before anything is read or created.
  if (arguments.Positional().empty()) throw UsageError("name at least one file or folder");
  const auto outText = arguments.Value("out");
  if (!outText || outText->empty()) throw UsageError("option '--out' needs the file to write");
  std::error_code error;
  // Made absolute so that parent_path names a real folder: a bare "out.ics" has an empty parent,
  // while its absolute form has the current folder as parent.
  const auto target = std::filesystem::absolute(platform::PathFromArgument(*outText), error);
  if (error) throw UsageError("option '--out' does not name a file: " + *outText);
  ExportOptions exportOptions;
  exportOptions.oneFile = true;
  // With overwrite off, the export does not replace a file already in the target's folder; the
  // result reaches its final name only through the rename at the end.
  exportOptions.overwrite = false;
  exportOptions.version = ConvertFormat(arguments, target);
  {
    StreamUserInterface messages(err);
    const SupportedEncodingsList list(SupportedEncodingsList::DefaultFile(), messages);
    exportOptions.encoding = EncodingFlag(arguments, list);
  }
  ImportOptions importOptions;
  for (const auto& path : arguments.Positional()) {
    // The import passes over a name that is not there; a conversion of less than was
    // asked for would look complete.
    if (std::filesystem::status(platform::PathFromArgument(path), error).type() ==
        std::filesystem::file_type::not_found) {
      // Only not_found stops the command; a path whose status cannot be read for another reason is
      // passed on to the import.
      err << "mirelo: convert: there is no file or folder '" << path << "'\n";
      return kExitItemsFailed;
    }
    importOptions.paths.push_back(platform::FromUtf8(path));
  }
  // DefaultZoneFlag reports its own fault on err; only the exit status is chosen here.
  if (!DefaultZoneFlag(arguments, importOptions, err)) return kExitItemsFailed;

  // Refused before any work, so that nothing of the user's is replaced; the rename at
  // the end refuses it again should the name be taken meanwhile.
  if (std::filesystem::symlink_status(target, error).type() !=
      std::filesystem::file_type::not_found) {
    // symlink_status is used, so a link at the target counts as taken even when it points nowhere.
    err << "mirelo: convert: '" << *outText << "' exists already; it is left as it is\n";
    return kExitItemsFailed;
  }
  const auto directory = target.parent_path();
  // is_directory also returns false when the check itself fails, and both cases get the same
  // message.
  if (!std::filesystem::is_directory(directory, error)) {
    err << "mirelo: convert: the folder '" << platform::PathToUtf8(directory)
        << "' does not exist or is not a folder\n";
    return kExitItemsFailed;
  }
  exportOptions.directory = platform::PathToText(directory);

  ScratchFolder scratch;
  // On failure `error` carries the reason, and nothing has been written yet.
  if (!scratch.Create("mirelo-convert-", error)) {
    err << "mirelo: convert: no temporary folder for the store: " << error.message() << '\n';
    return kExitItemsFailed;
  }
  bool failed = false;
  std::filesystem::path written;
  {
    // Every object of the store goes before the folder does: an open file cannot be
    // removed on Windows.
    std::shared_ptr<store::CalendarStore> store;
    try {
      // The store file lives inside the scratch folder, so it goes when the folder does.
      store = store::CalendarStore::Open(scratch.path() / "convert.mirelo");
    } catch (const store::StoreError& storeError) {
      err << "mirelo: convert: " << storeError.what() << '\n';
      return kExitItemsFailed;
    }
    // The import fills the fresh store's default calendar, which the export then reads back.
    importOptions.folder = store->DefaultCalendar();
    const auto session = StoreSession(store);
    // No filter and no dry-run sink are given, so every event read is stored.
    const auto summary = RunImport(importOptions, std::nullopt, session.get(), nullptr, err);
    // importOptions outlives this block; resetting its folder here keeps it from holding an object
    // of the store past the block's end.
    importOptions.folder.reset();
    // A null summary means the import did not run; nothing further is printed here.
    if (!summary) return kExitItemsFailed;
    const ImportCounts& counts = summary->counts;
    out << "import: total " << summary->Processed() << ", imported " << counts.imported
        << ", failed " << counts.failed << ", skipped " << counts.skipped << '\n';
    failed = counts.failed != 0;
    // Failed events alone leave the calendar empty, so nothing is exported, even when some events
    // were read but failed.
    if (counts.imported == 0) {
      err << "mirelo: convert: no event was read; nothing written\n";
      return kExitItemsFailed;
    }
    bool exportFailed = false;
    // The export writes into the target's folder under a name of its own.
    written = ExportCalendar(*store, exportOptions, out, err, exportFailed);
    failed = failed || exportFailed;
  }
  // Empty when the export did not run, in which case ExportCalendar already said so, or when it
  // ran but wrote no file.
  if (written.empty()) {
    err << "mirelo: convert: no file was written\n";
    return kExitItemsFailed;
  }
  // A truthy result is the failure: the exported file keeps its own name in the output folder, and
  // the message gives that name.
  if (const auto renamed = platform::RenameFile(written, target, false)) {
    err << "mirelo: convert: the result cannot be named '" << *outText << "': " << renamed.message()
        << "; it is left as '" << platform::PathToUtf8(written) << "'\n";
    return kExitItemsFailed;
  }
  out << "file: " << platform::PathToUtf8(target) << '\n';
  // Failed items in either the import or the export make the exit status 1, even though the file
  // was written.
  return failed ? kExitItemsFailed : kExitSuccess;
}

// A failure of the store itself ends the command with a message rather than an
// exception; the scratch folder is gone by then.
int RunConvert(const Arguments& arguments, std::ostream& out, std::ostream& err) {
  // Only ComError is caught here; a UsageError still reaches the caller, and StoreError from
  // opening the store is handled inside.
  try {
    return RunConvertChecked(arguments, out, err);
  } catch (const outlook::ComError& error) {
    err << "mirelo: convert: " << platform::ToUtf8(error.Description()) << '\n';
  }
  return kExitItemsFailed;
}

}  // namespace

// No store or Outlook flags are offered, since the command works only on its own scratch store;
// takesPositional admits the files and folders.
Command ConvertCommand() {
  return {
      "convert",
      "convert calendar files (FILE|DIR...) into one vCalendar 1.0 or iCalendar 2.0 file",
      {{"out", true, "the file to write; an existing one is refused"},
       {"format", true, "ics (iCalendar 2.0) or vcs (vCalendar 1.0); default: --out's extension"},
       {"encoding", true,
        "character set by its list name (default: the first; see 'mirelo encodings')"},
       {"zone", true,
        "the zone of dates that name none (default: the system's; see 'mirelo zones')"}},
      true,
      RunConvert};
}

}  // namespace mirelo::cli
