/*
 * Turns a stored exception record into what callers ask of it: its original date in system local
 * time, or a live occurrence handle for an exception that was changed and not deleted.
 */
#include "store/store_recurrence_exception.h"

#include "engine/core/ole_date.h"
#include "engine/core/outlook/com_error.h"
#include "engine/core/system_time_zone.h"
#include "store/item_zone.h"
#include "store/series.h"
#include "store/store_occurrence.h"

namespace mirelo::store {

double StoreRecurrenceException::OriginalDate() const {
  const ItemRecord& record = master_->Record();
  const Series series(record, ItemZone(master_->Context(), record));
  // originalStart is series-local. It goes to UTC through the series' zone, then to the system's
  // local time.
  return UtcToLocalSystem(series.ToUtc(exception_.originalStart));
}

std::shared_ptr<outlook::AppointmentItem> StoreRecurrenceException::GetAppointmentItem() {
  if (exception_.deleted)
    throw outlook::ComError(outlook::kEFail, u"The occurrence has been deleted.");
  const ItemRecord& record = master_->Record();
  if (!record.recurrence)
    throw outlook::ComError(outlook::kEFail, u"The item is no longer recurring.");
  const Series series(record, ItemZone(master_->Context(), record));
  // The record's series-local times are turned into UTC for the handle, and changed is true so the
  // handle reports itself as an exception.
  const Occurrence occurrence{exception_.originalStart, series.ToUtc(exception_.start),
                              series.ToUtc(exception_.end), true};
  return std::make_shared<StoreOccurrence>(master_, occurrence);
}

}  // namespace mirelo::store
