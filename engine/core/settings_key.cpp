/*
 * Joins the maker and product names into the per-user registry path.
 */
#include "engine/core/settings_key.h"

#include "engine/core/product.h"

namespace mirelo {

std::u16string SettingsKeyPath() {
  return std::u16string(u"Software\\") + kMakerName + u"\\" + kProductName;
}

}  // namespace mirelo
