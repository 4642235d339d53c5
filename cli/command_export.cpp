/*
 * Implements the export command, along with the --format and --encoding readers that convert also
 * uses. Flags are checked first, then the output folder, then the session and calendar folder are
 * opened. An optional --selected list of entry ids is resolved to items before the engine runs
 * with a progress interface on err. The counts and paths go to out, and any failed item makes the
 * exit status kExitItemsFailed.
 */
#include <filesystem>
#include <iostream>
#include <map>
#include <sstream>

#include "cli/command.h"
#include "cli/export_flags.h"
#include "cli/filter_flags.h"
#include "cli/iso_date.h"
#include "cli/store_option.h"
#include "cli/terminal_run_interface.h"
#include "engine/core/category_list.h"
#include "engine/core/lumo_char_converter.h"
#include "engine/core/ole_date.h"
#include "engine/core/outlook/com_error.h"
#include "engine/core/outlook/folder.h"
#include "engine/core/outlook/item.h"
#include "engine/core/outlook/items.h"
#include "engine/core/outlook/list_selection.h"
#include "engine/core/supported_encodings_list.h"
#include "engine/export/export_filter.h"
#include "engine/export/vcal_export.h"
#include "platform/path_text.h"
#include "platform/terminal.h"
#include "platform/utf.h"

namespace mirelo::cli {

CalendarVersion FormatFlag(const Arguments& arguments) {
  // An absent flag means ics; the values are case-sensitive, so "ICS" is refused.
  const auto format = arguments.Value("format").value_or("ics");
  if (format == "ics") return CalendarVersion::kICalendar20;
  if (format == "vcs") return CalendarVersion::kVCalendar10;
  throw UsageError("option '--format' takes 'ics' or 'vcs'");
}

std::u16string EncodingFlag(const Arguments& arguments, const SupportedEncodingsList& list) {
  const auto name = arguments.Value("encoding");
  // With no flag, the list's first entry is used.
  if (!name) return list.Entries().front().listName;
  for (const auto& entry : list.Entries())
    if (entry.listName == platform::FromUtf8(*name)) return entry.listName;
  throw UsageError("unknown encoding '" + *name + "' (see 'mirelo encodings')");
}

namespace {

// The items of `folder` with the given entry ids, in the order given; a repeated id
// gives the item again, as a selection could. Empty, with a message, when an id is
// not in the folder.
std::optional<std::vector<std::shared_ptr<outlook::Item>>> SelectedItems(
    const std::shared_ptr<outlook::Folder>& folder, const std::vector<std::string>& ids,
    std::ostream& err) {
  // Every wanted id starts mapped to null; an id given twice shares one entry.
  std::map<std::u16string, std::shared_ptr<outlook::Item>> found;
  for (const auto& id : ids) found[platform::FromUtf8(id)] = nullptr;
  const auto items = folder->GetItems();
  // One pass over the folder fills in each wanted id; when two items report the same id, the later
  // one is kept.
  for (auto item = items->GetFirst(); item; item = items->GetNext()) {
    const auto wanted = found.find(item->EntryID());
    if (wanted != found.end()) wanted->second = item;
  }
  std::vector<std::shared_ptr<outlook::Item>> selected;
  // Walking the ids as given keeps their order and repeats: "a,b,a" yields the items a, b, a.
  for (const auto& id : ids) {
    // operator[] only finds here, since every id was inserted above.
    const auto item = found[platform::FromUtf8(id)];
    // The first id with no item stops the export, before anything is written.
    if (!item) {
      err << "mirelo: export: no item with the entry id '" << id << "' in '"
          << platform::ToUtf8(folder->FolderPath()) << "'; nothing exported\n";
      return std::nullopt;
    }
    selected.push_back(item);
  }
  return selected;
}

int RunExportChecked(const Arguments& arguments, std::ostream& out, std::ostream& err) {
  if (arguments.Has("one-file") && arguments.Has("file-per-item"))
    throw UsageError("give either '--one-file' or '--file-per-item'");
  ExportOptions options;
  options.version = FormatFlag(arguments);
  // Files per item only when --file-per-item is given; --one-file alone just restates the default.
  options.oneFile = !arguments.Has("file-per-item");
  options.overwrite = arguments.Has("overwrite");
  const auto filter = FilterFlags(arguments);
  std::vector<std::string> ids;
  if (const auto selected = arguments.Value("selected")) {
    ids = SplitList(*selected);
    // A --selected value that splits into no ids is a usage fault rather than an export of
    // everything.
    if (ids.empty()) throw UsageError("option '--selected' needs at least one entry id");
  }

  StreamUserInterface messages(err);
  const SupportedEncodingsList list(SupportedEncodingsList::DefaultFile(), messages);
  options.encoding = EncodingFlag(arguments, list);

  // Without --out the current folder is used; a given but empty --out is refused.
  const std::string outText = arguments.Value("out").value_or(".");
  if (outText.empty()) throw UsageError("option '--out' needs a folder");
  std::error_code error;
  const auto directory =
      std::filesystem::absolute(std::filesystem::path(platform::FromUtf8(outText)), error);
  // A failure of absolute and a path that is not a folder get the same message.
  if (error || !std::filesystem::is_directory(directory, error)) {
    err << "mirelo: export: the folder '" << outText << "' does not exist or is not a folder\n";
    return kExitItemsFailed;
  }
  // The absolute folder is what is printed at the end.
  options.directory = platform::PathToText(directory);

  // The store is opened for reading only.
  const auto session = OpenSession(arguments, StoreUse::kRead, err);
  if (!session) return kExitItemsFailed;
  options.folder = ChosenCalendarFolder(*session, arguments.Value("folder"), "export", err);
  if (!options.folder) return kExitItemsFailed;
  std::shared_ptr<outlook::Selection> selection;
  // Without --selected the selection stays null and the items are left to the engine and the
  // filter.
  if (!ids.empty()) {
    auto selected = SelectedItems(options.folder, ids, err);
    if (!selected) return kExitItemsFailed;
    selection = outlook::SelectionOf(std::move(*selected));
  }

  LumoCharConverter converter(list);
  CvCalExport engine;
  engine.Connect(*session->Redemption(), converter);
  // The bar is drawn only when err is the real standard error and a terminal.
  const bool bar = &err == &std::cerr && platform::StandardErrorIsTerminal();
  TerminalRunInterface ui(err, bar);
  const auto result = engine.Run(options, filter, selection, ui);
  // A null result means the run never started; per-item failures are in the summary instead.
  if (!result) {
    err << "mirelo: export: the export could not run (see the log)\n";
    return kExitItemsFailed;
  }
  const ExportSummary& summary = *result;
  out << "total " << summary.selected << ", exported " << summary.exported << ", failed "
      << summary.failed << ", skipped " << summary.skipped << '\n';
  out << "folder: " << platform::PathToUtf8(directory) << '\n';
  // The file line is printed only in one-file mode and only when a file was written.
  if (options.oneFile && !summary.fileNames.empty())
    out << "file: " << platform::PathToUtf8(summary.FilePath(0)) << '\n';
  return summary.failed ? kExitItemsFailed : kExitSuccess;
}

// A failure of the store itself (a locked or damaged file) ends the command with a
// message rather than an exception.
int RunExport(const Arguments& arguments, std::ostream& out, std::ostream& err) {
  // Only ComError is turned into a message; a UsageError from the checks above reaches the caller.
  try {
    return RunExportChecked(arguments, out, err);
  } catch (const outlook::ComError& error) {
    err << "mirelo: export: " << platform::ToUtf8(error.Description()) << '\n';
  }
  return kExitItemsFailed;
}

}  // namespace

Command ExportCommand() {
  Command command{"export",
                  "export appointments to vCalendar 1.0 or iCalendar 2.0 files",
                  {StoreFlag(),
                   OutlookFlag(),
                   {"folder", true,
                    "the calendar folder (\\\\Store\\Folder path; default: the default calendar)"},
                   {"out", true, "the folder the files go to (default: the current folder)"},
                   {"format", true, "ics (iCalendar 2.0, default) or vcs (vCalendar 1.0)"},
                   {"encoding", true,
                    "character set by its list name (default: the first; see 'mirelo encodings')"},
                   {"one-file", false, "one file for all items, named after the folder (default)"},
                   {"file-per-item", false, "one file per item, named after its start and subject"},
                   {"overwrite", false, "replace existing files instead of numbering new ones"},
                   {"selected", true, "only these items: entry ids separated by ','"}},
                  false,
                  RunExport};
  // The shared filter flags are appended after the command's own flags.
  const auto filters = FilterFlagSpecs();
  command.flags.insert(command.flags.end(), filters.begin(), filters.end());
  return command;
}

}  // namespace mirelo::cli
