#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/outlook/folder.h"
#include "engine/core/outlook/mapi_utils.h"
#include "engine/core/outlook/redemption_factory.h"
#include "store/calendar_store.h"
#include "store/seed/item_input.h"

namespace mirelo::cli {

// What a command works on: a calendar store opened directly, or Outlook reached over
// COM ("--outlook"). The engines see the same seam either way.
class CalendarSession {
 public:
  virtual ~CalendarSession() = default;

  virtual std::shared_ptr<outlook::RedemptionFactory> Redemption() const = 0;
  // Throws ComError when there is none.
  virtual std::shared_ptr<outlook::Folder> DefaultCalendar() const = 0;
  // "\\\\Store\\Folder\\Sub", or "Folder\\Sub" in the default calendar's store;
  // null when there is no such folder.
  virtual std::shared_ptr<outlook::Folder> FolderByPath(const std::u16string& path) const = 0;
  // The root folder of every store.
  virtual std::vector<std::shared_ptr<outlook::Folder>> StoreRoots() const = 0;
  // Groups the writes that follow into transactions (see store::WriteGroups); null
  // where each item is kept by its own save.
  virtual std::unique_ptr<store::WriteGroups> GroupWrites(std::chrono::milliseconds span) const = 0;
  // Creates and saves one appointment, in its folder (the default calendar when the
  // input names none), making the folder when it is missing. An item that fails
  // leaves nothing of itself behind; throws ComError.
  virtual void AddItem(outlook::MapiUtils& mapi, const store::ItemInput& input) = 0;
};

// The calendar folder of "--folder PATH", or the default calendar; null, with a
// message naming `command`, when the path is no calendar folder.
std::shared_ptr<outlook::Folder> ChosenCalendarFolder(const CalendarSession& session,
                                                      const std::optional<std::string>& path,
                                                      const char* command, std::ostream& err);

}  // namespace mirelo::cli
