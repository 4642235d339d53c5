/*
 * Maps MAPI property tags onto an ItemRecord: an appointment's named Start and End ids go to its
 * UTC times, the subject and body ids to their fields, and any other id to the properties map.
 * Reads and writes both check the tag's type against the value's kind through TypeFits.
 * RefreshDerivedDates fills the named common and reminder dates from the record's own fields,
 * looking each id up in the context's named-property map.
 */
#include "store/item_properties.h"

#include "engine/core/ole_date.h"
#include "engine/core/outlook/com_error.h"
#include "engine/core/outlook/named_properties.h"

namespace mirelo::store {
namespace {

using outlook::Variant;

constexpr uint16_t kIdSubject = 0x0037;  // PR_SUBJECT
constexpr uint16_t kIdBody = 0x1000;     // PR_BODY

// An empty value fits only PT_UNSPECIFIED, so reading an absent property with any other type gives
// an empty Variant either way.
bool TypeFits(uint16_t type, const Variant& value) {
  switch (type) {
    case outlook::kPtUnspecified: return true;
    case outlook::kPtLong: return value.GetKind() == Variant::Kind::Long;
    case outlook::kPtBoolean: return value.GetKind() == Variant::Kind::Bool;
    case outlook::kPtSysTime: return value.GetKind() == Variant::Kind::Date;
    case outlook::kPtString8:
    case outlook::kPtUnicode: return value.GetKind() == Variant::Kind::Text;
    case outlook::kPtBinary: return value.GetKind() == Variant::Kind::Bytes;
    default: return false;
  }
}

bool IsTimeId(const StoreContext& context, const ItemRecord& record, uint16_t id) {
  // Id 0 never counts, so a startId or endId of 0 matches no tag; on mail items these ids fall
  // through to the properties map.
  return record.type == outlook::ItemType::Appointment && id != 0 &&
         (id == context.startId || id == context.endId);
}

}  // namespace

Variant ReadProperty(const StoreContext& context, const ItemRecord& record,
                     outlook::PropertyTag tag) {
  const uint16_t id = outlook::TagId(tag);
  Variant value;
  // The checks run in this order, so on an appointment a named time wins over any entry with the
  // same id held in properties.
  if (IsTimeId(context, record, id)) {
    value = Variant::Date(id == context.startId ? record.startUtc : record.endUtc);
  } else if (id == kIdSubject) {
    value = Variant::Text(record.subject);
  } else if (id == kIdBody) {
    value = Variant::Text(record.body);
  } else if (const auto it = record.properties.find(id); it != record.properties.end()) {
    value = it->second;
  }
  return TypeFits(outlook::TagType(tag), value) ? value : Variant();
}

void WriteProperty(const StoreContext& context, ItemRecord& record, outlook::PropertyTag tag,
                   const Variant& value) {
  const uint16_t id = outlook::TagId(tag);
  if (!value.IsEmpty() && !TypeFits(outlook::TagType(tag), value))
    throw outlook::ComError(outlook::kEInvalidArg, u"The value does not fit the property's type");
  // An empty value cannot clear Start or End: it fails the Date check below.
  if (IsTimeId(context, record, id)) {
    if (value.GetKind() != Variant::Kind::Date)
      throw outlook::ComError(outlook::kEInvalidArg, u"Start and End must be dates");
    (id == context.startId ? record.startUtc : record.endUtc) = value.AsDate();
  } else if (id == kIdSubject || id == kIdBody) {
    if (!value.IsEmpty() && value.GetKind() != Variant::Kind::Text)
      throw outlook::ComError(outlook::kEInvalidArg, u"Subject and body must be text");
    (id == kIdSubject ? record.subject : record.body) = value.IsEmpty() ? u"" : value.AsText();
  } else if (value.IsEmpty()) {
    record.properties.erase(id);
  } else {
    record.properties[id] = value;
  }
}

void RefreshDerivedDates(const StoreContext& context, ItemRecord& record) {
  if (record.type != outlook::ItemType::Appointment) return;
  const auto set = [&](const outlook::Guid& propertySet, int32_t lid, const Variant& value) {
    const uint16_t id = context.named.Find(propertySet, lid);
    // An id of 0 means the name is not in the context's map, and that date is then left alone.
    if (id == 0) return;
    if (value.IsEmpty()) {
      record.properties.erase(id);
    } else {
      record.properties[id] = value;
    }
  };
  set(outlook::kPsetidCommon, outlook::kLidCommonStart, Variant::Date(record.startUtc));
  set(outlook::kPsetidCommon, outlook::kLidCommonEnd, Variant::Date(record.endUtc));
  set(outlook::kPsetidCommon, outlook::kLidReminderTime, Variant::Date(record.startUtc));
  set(outlook::kPsetidCommon, outlook::kLidReminderNextTime,
      record.reminderSet ? Variant::Date(AddMinutes(record.startUtc, -record.reminderMinutes))
                         : Variant());
}

}  // namespace mirelo::store
