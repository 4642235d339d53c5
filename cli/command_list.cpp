#include <nlohmann/json.hpp>

#include "cli/command.h"
#include "cli/iso_date.h"
#include "cli/item_json.h"
#include "cli/store_option.h"
#include "store/database.h"
#include "engine/core/outlook/appointment_item.h"
#include "engine/core/outlook/com_error.h"
#include "engine/core/outlook/folder.h"
#include "engine/core/outlook/folders.h"
#include "engine/core/outlook/items.h"
#include "engine/core/outlook/redemption_factory.h"
#include "platform/utf.h"

namespace mirelo::cli {
namespace {

// Calendar folders below `folder` (itself included), depth first by name.
void CalendarFolders(const std::shared_ptr<outlook::Folder>& folder,
                     std::vector<std::shared_ptr<outlook::Folder>>& found) {
  if (folder->DefaultItemType() == outlook::ItemType::Appointment) found.push_back(folder);
  const auto children = folder->GetFolders();
  for (int32_t i = 1; i <= children->Count(); ++i) CalendarFolders(children->Item(i), found);
}

int RunListChecked(const Arguments& arguments, std::ostream& out, std::ostream& err) {
  const auto store = OpenStore(arguments, err);
  if (!store) return kExitItemsFailed;
  std::vector<std::shared_ptr<outlook::Folder>> folders;
  if (const auto path = arguments.Value("folder")) {
    const auto folder = store->FolderByPath(platform::FromUtf8(*path));
    if (!folder || folder->DefaultItemType() != outlook::ItemType::Appointment) {
      err << "mirelo: list: '" << *path << "' is not a calendar folder of the store\n";
      return kExitItemsFailed;
    }
    folders.push_back(folder);
  } else {
    CalendarFolders(store->FolderByPath(u""), folders);
  }
  const bool asJson = arguments.Has("json");
  const auto mapi = store->Redemption()->CreateMapiUtils();
  // Items are written one by one as they are read, so a large store never sits in
  // memory as a whole.
  bool first = true;
  if (asJson) out << "[";
  int failed = 0;
  for (const auto& folder : folders) {
    const std::u16string path = folder->FolderPath();
    const auto items = folder->GetItems();
    items->Sort(u"[Start]", false);
    for (auto item = items->GetFirst(); item; item = items->GetNext()) {
      const auto appointment = std::dynamic_pointer_cast<outlook::AppointmentItem>(item);
      if (!appointment) continue;
      try {
        if (asJson) {
          out << (first ? "\n" : ",\n")
              << WriteItemJson(appointment, mapi, path)
                     .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        } else {
          out << FormatIsoDateTime(appointment->Start()) << "  "
              << FormatIsoDateTime(appointment->End()) << "  "
              << platform::ToUtf8(appointment->Subject()) << '\n';
        }
        first = false;
      } catch (const outlook::ComError& error) {
        ++failed;
        err << "mirelo: list: " << platform::ToUtf8(item->EntryID()) << ": "
            << platform::ToUtf8(error.Description()) << '\n';
      }
    }
  }
  if (asJson) out << (first ? "]\n" : "\n]\n");
  return failed ? kExitItemsFailed : kExitSuccess;
}

// A failure of the store itself (a locked or damaged file) ends the command with a
// message rather than an exception.
int RunList(const Arguments& arguments, std::ostream& out, std::ostream& err) {
  try {
    return RunListChecked(arguments, out, err);
  } catch (const outlook::ComError& error) {
    err << "mirelo: list: " << platform::ToUtf8(error.Description()) << '\n';
  } catch (const store::SqlError& error) {
    err << "mirelo: list: the store failed: " << error.what() << '\n';
  }
  return kExitItemsFailed;
}

}  // namespace

Command ListCommand() {
  return {"list",
          "list the appointments of the store",
          {{"json", false, "print the items as a JSON array (the shape 'add --json' takes)"},
           {"folder", true, "only this calendar folder (\\\\Store\\Folder path)"},
           StoreFlag()},
          false,
          RunList};
}

}  // namespace mirelo::cli
