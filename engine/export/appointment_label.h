#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/outlook/property_tags.h"

namespace mirelo {

namespace outlook {
class SafeAppointmentItem;
}

// Reads the colour label of the safe item's current appointment. The property's tag
// is looked up on the first call and kept: every item of a run comes from one store.
class AppointmentLabelReader {
 public:
  // The label number, 0 when the item has none or it cannot be read.
  int32_t GetAppointmentLabel(outlook::SafeAppointmentItem& safeItem);

 private:
  std::optional<outlook::PropertyTag> tag_;
};

}  // namespace mirelo
