#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/outlook/guid.h"
#include "engine/core/outlook/property_tags.h"
#include "engine/core/outlook/variant.h"

namespace mirelo::outlook {

class Item;

// Redemption's "Redemption.MapiUtils".
class MapiUtils {
 public:
  virtual ~MapiUtils() = default;
  // The tag (type PT_UNSPECIFIED) of a named property of the item's store; 0 when
  // unknown and `create` is false.
  virtual PropertyTag GetIDsFromNames(const std::shared_ptr<Item>& item, const Guid& propertySet,
                                      int32_t id, bool create) = 0;
  // One property by tag; empty when missing or held with another type. PT_SYSTIME
  // values are UTC dates.
  virtual Variant HrGetOneProp(const std::shared_ptr<Item>& item, PropertyTag tag) = 0;
  // Writes one property; with `save` the item is saved as well. An empty value
  // removes the property.
  virtual void HrSetOneProp(const std::shared_ptr<Item>& item, PropertyTag tag,
                            const Variant& value, bool save) = 0;
  // Byte array to upper-case hexadecimal text.
  virtual std::u16string HrArrayToString(const Variant& bytes) = 0;
  // Hexadecimal text (even length) to bytes; any other text becomes its UTF-8 bytes.
  virtual Variant HrStringToArray(const std::u16string& text) = 0;
};

}  // namespace mirelo::outlook
