/*
 * Lists every folder of every store in the session, one line each: a type word, a tab and the
 * folder path. The folders are walked depth-first, with each folder printed before its subfolders.
 * Store failures that surface as ComError end the command with a message and exit status 1.
 */
#include "cli/command.h"
#include "cli/store_option.h"
#include "engine/core/outlook/com_error.h"
#include "engine/core/outlook/folder.h"
#include "engine/core/outlook/folders.h"
#include "platform/utf.h"

namespace mirelo::cli {
namespace {

// An item type the switch does not name falls through to "other".
const char* TypeName(outlook::ItemType type) {
  switch (type) {
    case outlook::ItemType::Mail: return "mail";
    case outlook::ItemType::Appointment: return "calendar";
    case outlook::ItemType::Contact: return "contacts";
    case outlook::ItemType::Task: return "tasks";
    case outlook::ItemType::Journal: return "journal";
    case outlook::ItemType::Note: return "notes";
    case outlook::ItemType::Post: return "posts";
  }
  return "other";
}

// Prints the folder itself, then recurses into each child, so a parent's line always comes before
// its whole subtree.
void Print(const std::shared_ptr<outlook::Folder>& folder, std::ostream& out) {
  out << TypeName(folder->DefaultItemType()) << '\t' << platform::ToUtf8(folder->FolderPath())
      << '\n';
  const auto children = folder->GetFolders();
  // Folders are indexed from 1 through Count(), and Count() is read again on each step.
  for (int32_t i = 1; i <= children->Count(); ++i) Print(children->Item(i), out);
}

int RunFoldersChecked(const Arguments& arguments, std::ostream& out, std::ostream& err) {
  const auto session = OpenSession(arguments, StoreUse::kRead, err);
  if (!session) return kExitItemsFailed;
  // Stores come in the order StoreRoots returns them.
  for (const auto& root : session->StoreRoots()) Print(root, out);
  return kExitSuccess;
}

// A failure of the store itself (a locked or damaged file) ends the command with a
// message rather than an exception.
int RunFolders(const Arguments& arguments, std::ostream& out, std::ostream& err) {
  try {
    // A failure in any folder ends the whole listing, after the lines printed so far.
    return RunFoldersChecked(arguments, out, err);
  } catch (const outlook::ComError& error) {
    err << "mirelo: folders: " << platform::ToUtf8(error.Description()) << '\n';
  }
  return kExitItemsFailed;
}

}  // namespace

// The command takes only the store and Outlook flags and no positional arguments.
Command FoldersCommand() {
  return {"folders",
          "list the store's folders with their item types",
          {StoreFlag(), OutlookFlag()},
          false,
          RunFolders};
}

}  // namespace mirelo::cli
