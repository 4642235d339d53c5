#pragma once

#include <memory>

namespace mirelo::outlook {

class MapiUtils;
class SafeAppointmentItem;

// Creates the Redemption objects, as CoCreateInstance by ProgID does. Null when the
// object cannot be created; the engine keeps the null and fails each item that
// needs it with E_POINTER.
class RedemptionFactory {
 public:
  virtual ~RedemptionFactory() = default;
  virtual std::shared_ptr<SafeAppointmentItem> CreateSafeAppointmentItem() = 0;
  virtual std::shared_ptr<outlook::MapiUtils> CreateMapiUtils() = 0;
};

}  // namespace mirelo::outlook
