/*
 * Chooses the rule an item's series times are read in. It is the item's zone named property, found
 * through the store's name map, or else the system zone.
 */
#include "store/item_zone.h"

#include "engine/core/outlook/named_properties.h"
#include "engine/core/system_time_zone.h"

namespace mirelo::store {

TimeZoneRule SystemZone() {
  TimeZoneRule rule;
  GetSystemTimezone(rule);  // all zero, which is UTC, when there is none
  return rule;
}

TimeZoneRule ItemZone(const StoreContext& context, const ItemRecord& record) {
  if (record.allDay) return SystemZone();
  const uint16_t id = context.named.Find(outlook::kPsetidAppointment, outlook::kLidTimeZoneStruct);
  // Id 0 means the store never registered the name, so no item can hold it.
  if (id != 0) {
    const auto it = record.properties.find(id);
    if (it != record.properties.end() && it->second.GetKind() == outlook::Variant::Kind::Bytes)
      if (const auto rule = ParseTimeZoneRule(it->second.AsBytes())) return *rule;
  }
  return SystemZone();
}

}  // namespace mirelo::store
