#pragma once

#include <memory>

#include "engine/core/outlook/mapi_utils.h"

namespace mirelo::outlook_standin {

// Where the appointments' MAPIOBJECT read and write their items' stored properties:
// the MAPI utilities of the seam implementation whose items the objects show (the
// store's, in our server). One for the whole process, as a process serves items of
// one implementation; until it is set, MAPIOBJECT fails with E_NOTIMPL.
class ItemPropertySource {
 public:
  static void Set(std::shared_ptr<outlook::MapiUtils> utils);
  // Throws ComError E_NOTIMPL when none is set.
  static std::shared_ptr<outlook::MapiUtils> Get();
};

}  // namespace mirelo::outlook_standin
