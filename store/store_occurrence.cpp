#include "store/store_occurrence.h"

#include <algorithm>

#include "engine/core/ole_date.h"
#include "engine/core/outlook/com_error.h"
#include "engine/core/outlook/item_types.h"
#include "engine/core/system_time_zone.h"
#include "store/item_zone.h"
#include "store/recurrence_rules.h"
#include "store/store_recipients.h"
#include "store/store_recurrence_pattern.h"

namespace mirelo::store {
namespace {

int64_t Seconds(double date) { return OleDateToSeconds(date).value_or(0); }

// Records the change of one occurrence in the series' list, which stays sorted by
// original start and holds at most one record per occurrence.
void PutException(std::vector<ExceptionRecord>& list, const ExceptionRecord& exception) {
  const auto it = std::lower_bound(
      list.begin(), list.end(), exception.originalStart,
      [](const ExceptionRecord& e, int64_t value) { return e.originalStart < value; });
  if (it != list.end() && it->originalStart == exception.originalStart) {
    *it = exception;
  } else {
    list.insert(it, exception);
  }
}

}  // namespace

void StoreOccurrence::Unchangeable() {
  throw outlook::ComError(outlook::kEFail,
                          u"This calendar store keeps only the start and end of a changed "
                          u"occurrence; change the series instead.");
}

void StoreOccurrence::CheckAlive() const {
  if (deleted_)
    throw outlook::ComError(outlook::kMapiObjectDeleted, u"The item has been moved or deleted.");
}

const ItemRecord& StoreOccurrence::Master() const {
  CheckAlive();
  const ItemRecord& record = master_->Record();
  if (!record.recurrence)
    throw outlook::ComError(outlook::kMapiObjectDeleted, u"The item has been moved or deleted.");
  return record;
}

int32_t StoreOccurrence::Class() const { return outlook::kClassAppointment; }

double StoreOccurrence::Start() const {
  Master();
  return UtcToLocalSystem(startUtc_);
}

double StoreOccurrence::End() const {
  Master();
  return UtcToLocalSystem(endUtc_);
}

void StoreOccurrence::SetStart(double local) {
  Master();
  const double start = LocalToUtcSystem(local);
  if (!OleDateToSeconds(start))
    throw outlook::ComError(outlook::kEInvalidArg, u"The date is not valid");
  endUtc_ = AddSeconds(start, SecondsBetween(startUtc_, endUtc_));
  startUtc_ = start;
  saved_ = false;
}

void StoreOccurrence::SetEnd(double local) {
  Master();
  const double end = LocalToUtcSystem(local);
  if (SecondsBetween(startUtc_, end) < 0)
    throw outlook::ComError(outlook::kEInvalidArg,
                            u"The end date you entered occurs before the start date.");
  endUtc_ = end;
  saved_ = false;
}

int32_t StoreOccurrence::Duration() const {
  Master();
  const int64_t seconds = SecondsBetween(startUtc_, endUtc_);
  return static_cast<int32_t>((seconds + 30) / 60);
}

void StoreOccurrence::SetDuration(int32_t minutes) {
  Master();
  if (minutes < 0) throw outlook::ComError(outlook::kEInvalidArg, u"The value is out of range");
  endUtc_ = AddMinutes(startUtc_, minutes);
  saved_ = false;
}

void StoreOccurrence::Save() {
  const ItemRecord& record = Master();
  if (saved_) return;
  const Series series(record, ItemZone(master_->Context(), record));
  const int64_t from = Seconds(occurrence_.startUtc);
  const int64_t to = Seconds(startUtc_);
  const int64_t newDay = DayOfSeconds(series.ToLocal(startUtc_));
  // As in Outlook, an occurrence cannot pass another one of its series or share its
  // day with one.
  Series::Cursor cursor(series, OleDateFromSeconds(std::min(from, to) - kSecondsPerDay));
  while (const auto other = cursor.Next()) {
    const int64_t at = Seconds(other->startUtc);
    if (at > std::max(from, to) + kSecondsPerDay) break;
    if (other->originalStart == occurrence_.originalStart) continue;
    const bool between = at > std::min(from, to) && at < std::max(from, to);
    if (between || DayOfSeconds(series.ToLocal(other->startUtc)) == newDay)
      throw outlook::ComError(outlook::kEFail,
                              u"Cannot reschedule an occurrence of a recurring appointment if it "
                              u"skips over a later or earlier occurrence of the same appointment.");
  }
  ExceptionRecord exception{occurrence_.originalStart, false, series.ToLocal(startUtc_),
                            series.ToLocal(endUtc_)};
  PutException(master_->Edit().recurrence->exceptions, exception);
  master_->Save();
  occurrence_.startUtc = startUtc_;
  occurrence_.endUtc = endUtc_;
  occurrence_.changed = true;
  saved_ = true;
}

void StoreOccurrence::Delete() {
  Master();
  PutException(master_->Edit().recurrence->exceptions,
               ExceptionRecord{occurrence_.originalStart, true, 0, 0});
  master_->Save();
  deleted_ = true;
}

std::shared_ptr<outlook::Recipients> StoreOccurrence::GetRecipients() {
  Master();
  return std::make_shared<StoreRecipients>(master_);
}

bool StoreOccurrence::IsRecurring() const {
  Master();
  return true;
}

int32_t StoreOccurrence::RecurrenceState() const {
  Master();
  return occurrence_.changed ? outlook::kRecurrenceException : outlook::kRecurrenceOccurrence;
}

std::shared_ptr<outlook::RecurrencePattern> StoreOccurrence::GetRecurrencePattern() {
  Master();
  return std::make_shared<StoreRecurrencePattern>(master_);
}

void StoreOccurrence::ClearRecurrencePattern() { Unchangeable(); }

}  // namespace mirelo::store
