/*
 * Reads an appointment's colour label through a named property whose tag is resolved on the first
 * call and then cached by the reader, even when the lookup fails.
 */
#include "engine/export/appointment_label.h"

#include "engine/core/log.h"
#include "engine/core/outlook/com_error.h"
#include "engine/core/outlook/named_properties.h"
#include "engine/core/outlook/safe_appointment_item.h"

namespace mirelo {
namespace {
constexpr char kSource[] = "CvCalExport::GetAppointmentLabel";
}

int32_t AppointmentLabelReader::GetAppointmentLabel(outlook::SafeAppointmentItem& safeItem) {
  if (!tag_) {
    const outlook::PropertyTag found =
        safeItem.GetIDsFromNames(outlook::kPsetidAppointment, outlook::kLidLabel);
    // A store that never saw a label has no such property: no item has a label.
    if (found == 0) LogWarning(kSource, 0, "prTAG == 0");
    // A tag of 0 is cached too, so a store without the property is looked up and warned about only
    // once.
    tag_ = found == 0 ? 0 : outlook::WithType(found, outlook::kPtLong);
  }
  if (*tag_ == 0) return 0;
  try {
    const outlook::Variant value = safeItem.Fields(*tag_);
    // A value that is not a long counts as no label.
    if (value.GetKind() != outlook::Variant::Kind::Long) return 0;
    return value.AsLong();
  } catch (const outlook::ComError& error) {
    LogWarning(kSource, error.Status(), "pSafeItem->get_Fields failed");
    return 0;
  }
}

}  // namespace mirelo
