#include "addin/late_bound_objects.h"
#include "addin/outlook_ids.h"

namespace mirelo::addin {

std::shared_ptr<outlook::Item> LateBoundItem(Object object, Ids ids) {
  if (!object) return nullptr;
  // The engines tell the kinds apart as a COM caller would, by the appointment's
  // interface; the other item the engines meet is the mail they create.
  platform::ComPtr<IUnknown> appointment;
  if (SUCCEEDED(object.QueryInterface(kIidAppointmentItem, appointment))) {
    return LateBoundAppointmentItem(std::move(object), std::move(ids));
  }
  return LateBoundMailItem(std::move(object), std::move(ids));
}

}  // namespace mirelo::addin
