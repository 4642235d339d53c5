#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace mirelo::outlook {

class Folder;
class Folders;

// Outlook's "MAPI" namespace: the stores and their folders.
class NameSpace {
 public:
  virtual ~NameSpace() = default;
  // The root folders of the stores.
  virtual std::shared_ptr<Folders> GetFolders() = 0;
  // kFolderCalendar, kFolderInbox of item_types.h.
  virtual std::shared_ptr<Folder> GetDefaultFolder(int32_t which) = 0;
  virtual std::shared_ptr<Folder> GetFolderFromID(const std::u16string& entryId) = 0;
};

}  // namespace mirelo::outlook
