#pragma once

#include <memory>
#include <vector>

#include "engine/core/outlook/item.h"
#include "engine/core/outlook/selection.h"

namespace mirelo::outlook {

// The given items as a selection, in the given order, as a user's selection in
// Outlook would hand them over: the tool's `--selected`, and tests.
std::shared_ptr<Selection> SelectionOf(std::vector<std::shared_ptr<Item>> items);

}  // namespace mirelo::outlook
