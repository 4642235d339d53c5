/*
 * Wraps one recurrence exception of the seam as the COM Exception interface. Each getter forwards
 * to the shared entry and passes its result out through Return, and the appointment the entry
 * refers to is wrapped afresh by MakeAppointmentItem on each read. MakeException is the way in,
 * and it gives a null pointer for a null entry.
 */
#include "standins/outlook/com_objects.h"
#include "standins/outlook/com_return.h"
#include "standins/outlook/dispatch_object.h"

namespace mirelo::outlook_standin {
namespace {

class ComException : public DispatchObject<Exception> {
 public:
  explicit ComException(std::shared_ptr<outlook::RecurrenceException> entry)
      : entry_(std::move(entry)) {}

  HRESULT STDMETHODCALLTYPE get_Deleted(VARIANT_BOOL* value) override {
    return Return(value, [&] { return entry_->Deleted(); });
  }
  HRESULT STDMETHODCALLTYPE get_OriginalDate(DATE* value) override {
    return Return(value, [&] { return entry_->OriginalDate(); });
  }
  HRESULT STDMETHODCALLTYPE get_AppointmentItem(_AppointmentItem** value) override {
    return Return(value, [&] { return MakeAppointmentItem(entry_->GetAppointmentItem()); });
  }

 private:
  std::shared_ptr<outlook::RecurrenceException> entry_;
};

}  // namespace

platform::ComPtr<Exception> MakeException(std::shared_ptr<outlook::RecurrenceException> entry) {
  if (!entry) return nullptr;
  return DispatchObject<Exception>::Create<ComException>(std::move(entry));
}

}  // namespace mirelo::outlook_standin
