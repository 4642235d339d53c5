#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/outlook/item_types.h"

namespace mirelo::outlook {

class Folder;

// The subfolders of a folder, ordered by name.
class Folders {
 public:
  virtual ~Folders() = default;
  virtual int32_t Count() const = 0;
  virtual std::shared_ptr<Folder> Item(int32_t index) = 0;  // 1-based
  // Fails when a subfolder of that name exists already.
  virtual std::shared_ptr<Folder> Add(const std::u16string& name, ItemType type) = 0;
};

}  // namespace mirelo::outlook
