#pragma once

#include <memory>
#include <vector>

#include "engine/core/outlook/item.h"
#include "engine/core/outlook/selection.h"

namespace mirelo::cli {

// The given items as a selection, in the given order: what `--selected` hands the
// export, as a user's selection in Outlook would.
std::shared_ptr<outlook::Selection> SelectionOf(std::vector<std::shared_ptr<outlook::Item>> items);

}  // namespace mirelo::cli
