#pragma once

#include <memory>
#include <string>

#include "engine/core/outlook/item_types.h"

namespace mirelo::outlook {

class Folders;
class Items;

class Folder {
 public:
  virtual ~Folder() = default;
  virtual std::u16string Name() const = 0;
  // "\\\\Store\\Folder\\Sub": two backslashes, the store's name, one per level.
  virtual std::u16string FolderPath() const = 0;
  virtual std::u16string EntryID() const = 0;
  virtual ItemType DefaultItemType() const = 0;
  virtual std::shared_ptr<Items> GetItems() = 0;
  virtual std::shared_ptr<Folders> GetFolders() = 0;
  // The folder above; null for a store's root.
  virtual std::shared_ptr<Folder> Parent() const = 0;
};

}  // namespace mirelo::outlook
