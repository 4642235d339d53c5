/*
 * Implements the list subcommand: it checks the flag combination, opens the store for reading, and
 * gathers either the one folder named by --folder or every appointment folder under each store
 * root. Each appointment is then streamed as a JSON array element or as a start, end and subject
 * line. With --occurrences, each folder's items include recurrences and are narrowed to the
 * --from/--to range before the walk. Errors on single items are counted and reported without
 * stopping the walk, while RunList turns any other ComError into a message and an exit code.
 */
#include <nlohmann/json.hpp>

#include "cli/command.h"
#include "cli/iso_date.h"
#include "cli/item_json.h"
#include "cli/store_option.h"
#include "engine/core/ole_date.h"
#include "engine/core/outlook/appointment_item.h"
#include "engine/core/outlook/appointment_restriction.h"
#include "engine/core/outlook/com_error.h"
#include "engine/core/outlook/folder.h"
#include "engine/core/outlook/folders.h"
#include "engine/core/outlook/items.h"
#include "engine/core/outlook/redemption_factory.h"
#include "platform/locale_format.h"
#include "platform/utf.h"

namespace mirelo::cli {
namespace {

// Calendar folders below `folder` (itself included), depth first by name.
void CalendarFolders(const std::shared_ptr<outlook::Folder>& folder,
                     std::vector<std::shared_ptr<outlook::Folder>>& found) {
  // The folder is added before its children are visited, so a parent always comes before its
  // subfolders in the list.
  if (folder->DefaultItemType() == outlook::ItemType::Appointment) found.push_back(folder);
  const auto children = folder->GetFolders();
  // Folder collections are indexed from 1 to Count inclusive.
  for (int32_t i = 1; i <= children->Count(); ++i) CalendarFolders(children->Item(i), found);
}

// A date as Outlook's restrictions take it, in the user's format with the whole year.
std::u16string RestrictionDate(double date) {
  return outlook::FormatRestrictionDate(date, platform::UserDateTimeFormat());
}

// The range of --occurrences: a date alone means its first minute for --from and
// its last for --to.
std::optional<std::pair<double, double>> OccurrenceRange(const Arguments& arguments,
                                                         std::ostream& err) {
  const auto from = arguments.Value("from");
  const auto to = arguments.Value("to");
  // Both bounds are required, and a lone --from or --to is refused before either one is parsed.
  if (!from || !to) {
    err << "mirelo: list: --occurrences needs --from DATE and --to DATE\n";
    return std::nullopt;
  }
  const auto first = ParseIsoDate(*from);
  const auto last = ParseIsoDate(*to);
  if (!first || !last) {
    // The message quotes the value that failed; when both fail, first is null, so the --from value
    // is shown.
    err << "mirelo: list: '" << (first ? *to : *from)
        << "' is not a date (2010-03-04) or local time (2010-03-04T09:30)\n";
    return std::nullopt;
  }
  // A date-only --to is moved to the last minute of that day: midnight plus 24*60-1 = 1439
  // minutes, so 2010-03-04 becomes 2010-03-04T23:59. A --to that has a time is used as given, and
  // a date-only --from stays at midnight.
  const double end = last->dateOnly ? AddMinutes(last->date, 24 * 60 - 1) : last->date;
  // The bounds are compared as seconds rather than as raw doubles, and equal bounds pass.
  if (OleDateToSeconds(end) < OleDateToSeconds(first->date)) {
    err << "mirelo: list: --to lies before --from\n";
    return std::nullopt;
  }
  return std::make_pair(first->date, end);
}

int RunListChecked(const Arguments& arguments, std::ostream& out, std::ostream& err) {
  std::optional<std::pair<double, double>> range;
  // Flag combinations are checked before the store is opened, so usage errors return kExitUsage
  // without touching the store.
  if (arguments.Has("occurrences")) {
    if (arguments.Has("json")) {
      err << "mirelo: list: --occurrences prints lines and cannot be combined with --json\n";
      return kExitUsage;
    }
    range = OccurrenceRange(arguments, err);
    if (!range) return kExitUsage;
  } else if (arguments.Has("from") || arguments.Has("to")) {
    err << "mirelo: list: --from and --to belong to --occurrences\n";
    return kExitUsage;
  }
  const auto session = OpenSession(arguments, StoreUse::kRead, err);
  // A store that cannot be opened ends with kExitItemsFailed, not kExitUsage.
  if (!session) return kExitItemsFailed;
  std::vector<std::shared_ptr<outlook::Folder>> folders;
  if (const auto path = arguments.Value("folder")) {
    auto folder = ChosenCalendarFolder(*session, path, "list", err);
    if (!folder) return kExitItemsFailed;
    folders.push_back(std::move(folder));
  } else {
    // Without --folder, every store is searched, and only folders whose default item type is
    // Appointment are kept.
    for (const auto& root : session->StoreRoots()) CalendarFolders(root, folders);
  }
  const bool asJson = arguments.Has("json");
  // One MAPI utility object is made up front and shared by every WriteItemJson call.
  const auto mapi = session->Redemption()->CreateMapiUtils();
  // Items are written one by one as they are read, so a large store never sits in
  // memory as a whole.
  bool first = true;
  // The flag first decides two things: whether each element is preceded by a comma, and how the
  // array closes.
  if (asJson) out << "[";
  int failed = 0;
  for (const auto& folder : folders) {
    const std::u16string path = folder->FolderPath();
    auto items = folder->GetItems();
    // The ascending sort by Start comes before SetIncludeRecurrences and Restrict, as Outlook
    // needs for recurrences to be expanded in order.
    items->Sort(u"[Start]", false);
    if (range) {
      // As the import lists a series' occurrences: sorted by start, recurrences
      // included, then restricted to the range.
      items->SetIncludeRecurrences(true);
      // Both bounds are inclusive and both test the occurrence's start, so an occurrence that
      // begins before --from is left out even if it runs into the range. Restrict returns a new
      // collection, which replaces items.
      items = items->Restrict(u"[Start] >= \"" + RestrictionDate(range->first) +
                              u"\" And [Start] <= \"" + RestrictionDate(range->second) + u"\"");
    }
    // The collection is walked with GetFirst and GetNext, the way an expanded collection of
    // recurrences is enumerated.
    for (auto item = items->GetFirst(); item; item = items->GetNext()) {
      const auto appointment = std::dynamic_pointer_cast<outlook::AppointmentItem>(item);
      // Items of other kinds in a calendar folder are skipped silently.
      if (!appointment) continue;
      try {
        if (asJson) {
          // dump(-1, ...) writes each item on one unindented line, and the replace handler
          // substitutes invalid UTF-8 instead of throwing.
          out << (first ? "\n" : ",\n")
              << WriteItemJson(appointment, mapi, path)
                     .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        } else {
          // Columns are separated by two spaces, for example 2010-03-04T09:30:00
          // 2010-03-04T10:00:00  Meeting.
          out << FormatIsoDateTime(appointment->Start()) << "  "
              << FormatIsoDateTime(appointment->End()) << "  "
              << platform::ToUtf8(appointment->Subject()) << '\n';
        }
        first = false;
      } catch (const outlook::ComError& error) {
        // A failing item is named on err by its entry ID, and the loop goes on with the next item.
        ++failed;
        err << "mirelo: list: " << platform::ToUtf8(item->EntryID()) << ": "
            << platform::ToUtf8(error.Description()) << '\n';
      }
    }
  }
  // An array with no elements prints [] on one line; otherwise the last element ends with a
  // newline before the closing bracket.
  if (asJson) out << (first ? "]\n" : "\n]\n");
  // A single failed item makes the whole run return kExitItemsFailed, even though the other items
  // were printed.
  return failed ? kExitItemsFailed : kExitSuccess;
}

// A failure of the store itself (a locked or damaged file) ends the command with a
// message rather than an exception.
int RunList(const Arguments& arguments, std::ostream& out, std::ostream& err) {
  try {
    return RunListChecked(arguments, out, err);
  } catch (const outlook::ComError& error) {
    err << "mirelo: list: " << platform::ToUtf8(error.Description()) << '\n';
  }
  return kExitItemsFailed;
}

}  // namespace

// Registers the subcommand; the second field of each flag spec marks the flags that take a value.
Command ListCommand() {
  return {"list",
          "list the appointments of the store",
          {{"json", false, "print the items as a JSON array (the shape 'add --json' takes)"},
           {"folder", true, "only this calendar folder (\\\\Store\\Folder path)"},
           {"occurrences", false,
            "print every occurrence (series expanded) from --from to --to, one a line"},
           {"from", true, "first date or local time of --occurrences (2010-03-04[T09:30])"},
           {"to", true, "last date or local time of --occurrences (a date: the whole day)"},
           StoreFlag(),
           OutlookFlag()},
          false,
          RunList};
}

}  // namespace mirelo::cli
