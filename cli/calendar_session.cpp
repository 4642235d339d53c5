/*
 * Picks the folder a command works on: the session's default calendar when no path is given, else
 * the folder at that path, kept only when its items default to appointments.
 */
#include "cli/calendar_session.h"

#include "platform/utf.h"

namespace mirelo::cli {

std::shared_ptr<outlook::Folder> ChosenCalendarFolder(const CalendarSession& session,
                                                      const std::optional<std::string>& path,
                                                      const char* command, std::ostream& err) {
  if (!path) return session.DefaultCalendar();
  auto folder = session.FolderByPath(platform::FromUtf8(*path));
  // A missing folder and a folder of another item type get the same message and a null result, so
  // the caller only has to test for null.
  if (!folder || folder->DefaultItemType() != outlook::ItemType::Appointment) {
    err << "mirelo: " << command << ": '" << *path << "' is not a calendar folder of the store\n";
    return nullptr;
  }
  return folder;
}

}  // namespace mirelo::cli
