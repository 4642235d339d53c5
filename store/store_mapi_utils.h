/*
 * Declares the store's version of the MAPI utility interface, whose five overrides work on store
 * items through their cores.
 */
#pragma once

#include "engine/core/outlook/mapi_utils.h"

namespace mirelo::store {

// Holds no state, so every call depends only on the item and the values passed in.
class StoreMapiUtils : public outlook::MapiUtils {
 public:
  outlook::PropertyTag GetIDsFromNames(const std::shared_ptr<outlook::Item>& item,
                                       const outlook::Guid& propertySet, int32_t id,
                                       bool create) override;
  outlook::Variant HrGetOneProp(const std::shared_ptr<outlook::Item>& item,
                                outlook::PropertyTag tag) override;
  void HrSetOneProp(const std::shared_ptr<outlook::Item>& item, outlook::PropertyTag tag,
                    const outlook::Variant& value, bool save) override;
  std::u16string HrArrayToString(const outlook::Variant& bytes) override;
  outlook::Variant HrStringToArray(const std::u16string& text) override;
};

}  // namespace mirelo::store
