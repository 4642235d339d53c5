#pragma once

#include "engine/core/time_zone_rule.h"
#include "store/item_record.h"
#include "store/store_context.h"

namespace mirelo::store {

// The zone whose wall-clock times a series keeps: the item's zone property when it
// holds a rule, else the system zone (UTC when the system reports none). An all-day
// item keeps the days Outlook shows, midnight to midnight of the system zone, whatever
// zone it carries: in its own zone's wall clock its days would start at 18:00 or
// 23:00 where the two zones differ.
TimeZoneRule ItemZone(const StoreContext& context, const ItemRecord& record);
TimeZoneRule SystemZone();

}  // namespace mirelo::store
