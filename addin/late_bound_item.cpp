#include "addin/late_bound_objects.h"
#include "addin/variant_values.h"

namespace mirelo::addin {
namespace {

constexpr int32_t kClassAppointment = 26;  // Outlook's olAppointment

}  // namespace

std::shared_ptr<outlook::Item> LateBoundItem(Object object, Ids ids) {
  if (!object) return nullptr;
  // The engines tell the kinds apart by the item's Class, which every Outlook item
  // has: one call, where asking for the appointment's interface would make another
  // process build a proxy of that interface for every item. The other item the
  // engines meet is the mail they create.
  const LateBound item(object, ObjectKind::Item, ids);
  if (ToLong(item.Get(u"Class")) == kClassAppointment) {
    return LateBoundAppointmentItem(std::move(object), std::move(ids));
  }
  return LateBoundMailItem(std::move(object), std::move(ids));
}

}  // namespace mirelo::addin
