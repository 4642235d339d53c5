#pragma once

#include <memory>
#include <vector>

#include "engine/core/outlook/application.h"
#include "engine/core/outlook/folder.h"
#include "engine/core/outlook/item.h"

namespace mirelo::cli {

// An application whose active explorer has the given items selected, in the given
// order: the tool's way to hand the export a selection, as a user would in Outlook.
std::shared_ptr<outlook::Application> WithSelection(
    std::shared_ptr<outlook::Application> application,
    std::vector<std::shared_ptr<outlook::Item>> selected,
    std::shared_ptr<outlook::Folder> currentFolder);

}  // namespace mirelo::cli
