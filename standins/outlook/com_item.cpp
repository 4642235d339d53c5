#include "engine/core/outlook/com_error.h"
#include "standins/outlook/com_objects.h"

namespace mirelo::outlook_standin {

platform::ComPtr<IDispatch> MakeItem(std::shared_ptr<outlook::Item> item) {
  platform::ComPtr<IDispatch> object;
  if (!item) return object;
  // The caller finds out the kind by QueryInterface, so each kind is its own object.
  if (auto appointment = std::dynamic_pointer_cast<outlook::AppointmentItem>(item)) {
    MakeAppointmentItem(std::move(appointment)).QueryInterface(IID_IDispatch, object);
  } else if (auto mail = std::dynamic_pointer_cast<outlook::MailItem>(item)) {
    MakeMailItem(std::move(mail)).QueryInterface(IID_IDispatch, object);
  } else {
    throw outlook::ComError(E_NOTIMPL, u"Items of this kind are not served");
  }
  return object;
}

}  // namespace mirelo::outlook_standin
