/*
 * Declares an explorer window: the folder it shows and the items selected there.
 */
#pragma once

#include <memory>

namespace mirelo::outlook {

class Folder;
class Selection;

class Explorer {
 public:
  virtual ~Explorer() = default;
  virtual std::shared_ptr<Folder> CurrentFolder() = 0;
  virtual std::shared_ptr<outlook::Selection> GetSelection() = 0;
};

}  // namespace mirelo::outlook
