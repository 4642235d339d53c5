/*
 * Wraps one entry of a recurrence's exceptions as outlook::RecurrenceException. Deleted and
 * OriginalDate are read by name. GetAppointmentItem wraps the changed occurrence as an appointment
 * that shares the same id cache. The factory returns null for a null object.
 */
#include "addin/late_bound_objects.h"
#include "addin/variant_values.h"

namespace mirelo::addin {
namespace {

class LateBoundExceptionObject : public outlook::RecurrenceException {
 public:
  explicit LateBoundExceptionObject(LateBound object) : object_(std::move(object)) {}

  bool Deleted() const override { return ToBool(object_.Get(u"Deleted")); }
  double OriginalDate() const override { return ToDate(object_.Get(u"OriginalDate")); }
  std::shared_ptr<outlook::AppointmentItem> GetAppointmentItem() override {
    // AppointmentItem is read as a property. A null object from ToObject becomes a null pointer
    // through LateBoundAppointmentItem.
    return LateBoundAppointmentItem(ToObject(object_.Get(u"AppointmentItem")), object_.Ids());
  }

 private:
  LateBound object_;
};

}  // namespace

std::shared_ptr<outlook::RecurrenceException> LateBoundException(Object object, Ids ids) {
  if (!object) return nullptr;
  return std::make_shared<LateBoundExceptionObject>(
      LateBound(std::move(object), ObjectKind::Exception, std::move(ids)));
}

}  // namespace mirelo::addin
