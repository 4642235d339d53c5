#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/outlook/item_types.h"
#include "engine/core/outlook/name_space.h"

namespace mirelo::cli {

// Folders found by their path through the object model alone, as in any Outlook:
// "\\\\Store\\Folder\\Sub" names the store, "Folder\\Sub" lies in the store of the
// default calendar. Names are compared as Outlook does, without regard to the case
// of A to Z.

// The root folder of every store, in the namespace's order.
std::vector<std::shared_ptr<outlook::Folder>> StoreRoots(outlook::NameSpace& names);

// The folder of `path`; null when there is none. An empty path is the root of the
// default calendar's store.
std::shared_ptr<outlook::Folder> FindFolder(outlook::NameSpace& names, const std::u16string& path);

// As FindFolder, making the missing folders with `type`. A store that is not there
// is not made: that throws ComError.
std::shared_ptr<outlook::Folder> EnsureFolder(outlook::NameSpace& names, const std::u16string& path,
                                              outlook::ItemType type);

}  // namespace mirelo::cli
