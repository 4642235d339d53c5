#pragma once

#include <memory>

#include "engine/core/outlook/item_types.h"

namespace mirelo::outlook {

class Explorer;
class Item;
class NameSpace;

class Application {
 public:
  virtual ~Application() = default;
  virtual std::shared_ptr<NameSpace> GetNamespace() = 0;  // the "MAPI" namespace
  // Null when no explorer window is open.
  virtual std::shared_ptr<Explorer> ActiveExplorer() = 0;
  // A new unsaved item outside any folder the user picked (a mail to send files).
  virtual std::shared_ptr<Item> CreateItem(ItemType type) = 0;
};

}  // namespace mirelo::outlook
