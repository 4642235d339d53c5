/*
 * Implements one occurrence of a recurring appointment on top of its series master's record. Reads
 * merge three layers: changes pending on this handle, the fields saved in the master's exception
 * for this occurrence, then the master's own values. Setters only touch the handle's pending
 * changes and times and clear saved_. Save checks the new time against neighbouring occurrences,
 * writes an exception into the master's sorted list and saves the master. Almost every member
 * first calls Master, which fails once the handle is deleted or the master stops recurring.
 */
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

// A date OleDateToSeconds cannot convert counts as second 0 here.
int64_t Seconds(double date) { return OleDateToSeconds(date).value_or(0); }

// Records the change of one occurrence in the series' list, which stays sorted by
// original start and holds at most one record per occurrence.
void PutException(std::vector<ExceptionRecord>& list, const ExceptionRecord& exception) {
  // lower_bound finds the first record not before the new one. An equal original start there is
  // overwritten; otherwise the record is inserted at that point, which keeps the order. Example:
  // with starts 10 and 30, a new 20 goes between them and a new 30 replaces the old one.
  const auto it = std::lower_bound(
      list.begin(), list.end(), exception.originalStart,
      [](const ExceptionRecord& e, int64_t value) { return e.originalStart < value; });
  if (it != list.end() && it->originalStart == exception.originalStart) {
    *it = exception;
  } else {
    list.insert(it, exception);
  }
}

// Uses the same binary search as PutException and gives null when the occurrence has no record. A
// deleted record is still returned, so callers check deleted.
const ExceptionRecord* FindException(const RecurrenceRecord& pattern, int64_t originalStart) {
  const auto& list = pattern.exceptions;
  const auto it = std::lower_bound(
      list.begin(), list.end(), originalStart,
      [](const ExceptionRecord& e, int64_t value) { return e.originalStart < value; });
  return it != list.end() && it->originalStart == originalStart ? &*it : nullptr;
}

template <typename T>
std::optional<T> Either(const std::optional<T>& changed, const std::optional<T>& stored) {
  // A pending change wins over the stored value, even when it equals the series.
  return changed ? changed : stored;
}

// A value the series holds as well is the series' own: the occurrence then follows
// the series when it changes, and a listing that names only what differs from the
// series gives the same store back.
template <typename T>
std::optional<T> UnlessSeries(const std::optional<T>& value, const T& series) {
  // Example: a subject set back to the series' own subject is stored as nullopt.
  return value && *value == series ? std::nullopt : value;
}

void CheckRange(int32_t value, int32_t low, int32_t high) {
  if (value < low || value > high)
    throw outlook::ComError(outlook::kEInvalidArg, u"The value is out of range");
}

}  // namespace

// Every setter for a field an exception record cannot hold ends here.
void StoreOccurrence::Unchangeable() {
  throw outlook::ComError(outlook::kEFail,
                          u"This calendar store keeps only the times, subject, location, body, "
                          u"reminder and busy status of a changed occurrence; change the series "
                          u"instead.");
}

OccurrenceFields StoreOccurrence::OwnFields() const {
  const ItemRecord& record = Master();
  OccurrenceFields stored;
  // A deleted exception contributes no fields, so values fall back to pending changes or the
  // master.
  const ExceptionRecord* exception = FindException(*record.recurrence, occurrence_.originalStart);
  if (exception && !exception->deleted) stored = exception->fields;
  return {Either(changes_.subject, stored.subject),
          Either(changes_.location, stored.location),
          Either(changes_.body, stored.body),
          Either(changes_.reminderSet, stored.reminderSet),
          Either(changes_.reminderMinutes, stored.reminderMinutes),
          Either(changes_.busyStatus, stored.busyStatus)};
}

std::u16string StoreOccurrence::Subject() const {
  return OwnFields().subject.value_or(Master().subject);
}

void StoreOccurrence::SetSubject(const std::u16string& value) {
  // Master is called only for its checks: a deleted handle or a series that is no longer recurring
  // fails before anything is recorded. The other setters do the same.
  Master();
  changes_.subject = value;
  saved_ = false;
}

std::u16string StoreOccurrence::Body() const { return OwnFields().body.value_or(Master().body); }

void StoreOccurrence::SetBody(const std::u16string& value) {
  Master();
  changes_.body = value;
  saved_ = false;
}

std::u16string StoreOccurrence::Location() const {
  return OwnFields().location.value_or(Master().location);
}

void StoreOccurrence::SetLocation(const std::u16string& value) {
  Master();
  changes_.location = value;
  saved_ = false;
}

bool StoreOccurrence::ReminderSet() const {
  return OwnFields().reminderSet.value_or(Master().reminderSet);
}

void StoreOccurrence::SetReminderSet(bool value) {
  Master();
  changes_.reminderSet = value;
  saved_ = false;
}

int32_t StoreOccurrence::ReminderMinutesBeforeStart() const {
  return OwnFields().reminderMinutes.value_or(Master().reminderMinutes);
}

void StoreOccurrence::SetReminderMinutesBeforeStart(int32_t minutes) {
  Master();
  // Any non-negative count of minutes is accepted.
  CheckRange(minutes, 0, INT32_MAX);
  changes_.reminderMinutes = minutes;
  saved_ = false;
}

outlook::BusyStatus StoreOccurrence::BusyStatus() const {
  return OwnFields().busyStatus.value_or(Master().busyStatus);
}

void StoreOccurrence::SetBusyStatus(outlook::BusyStatus value) {
  Master();
  // Busy status must be one of the four values 0 to 3.
  CheckRange(static_cast<int32_t>(value), 0, 3);
  changes_.busyStatus = value;
  saved_ = false;
}

void StoreOccurrence::CheckAlive() const {
  if (deleted_)
    throw outlook::ComError(outlook::kMapiObjectDeleted, u"The item has been moved or deleted.");
}

// A master record that has lost its recurrence also counts as deleted for this handle.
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
  // startUtc_ holds this handle's unsaved start, so the value shown follows SetStart even before
  // Save.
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
  // Moving the start keeps the duration by shifting the end by the old span. Example: 9:00 to
  // 10:00 moved to 11:00 ends at 12:00.
  endUtc_ = AddSeconds(start, SecondsBetween(startUtc_, endUtc_));
  startUtc_ = start;
  saved_ = false;
}

void StoreOccurrence::SetEnd(double local) {
  Master();
  const double end = LocalToUtcSystem(local);
  // An end equal to the start is allowed; only a negative span is rejected.
  if (SecondsBetween(startUtc_, end) < 0)
    throw outlook::ComError(outlook::kEInvalidArg,
                            u"The end date you entered occurs before the start date.");
  endUtc_ = end;
  saved_ = false;
}

int32_t StoreOccurrence::Duration() const {
  Master();
  const int64_t seconds = SecondsBetween(startUtc_, endUtc_);
  // Rounds to the nearest minute. Example: 89 seconds gives (89+30)/60 = 1, and 90 seconds gives
  // 2.
  return static_cast<int32_t>((seconds + 30) / 60);
}

void StoreOccurrence::SetDuration(int32_t minutes) {
  Master();
  if (minutes < 0) throw outlook::ComError(outlook::kEInvalidArg, u"The value is out of range");
  // The end is set from the current, possibly unsaved, start, and minutes has no upper bound.
  endUtc_ = AddMinutes(startUtc_, minutes);
  saved_ = false;
}

void StoreOccurrence::Save() {
  const ItemRecord& record = Master();
  // With nothing pending there is no write, so a Save without changes leaves the master untouched.
  if (saved_) return;
  const Series series(record, ItemZone(master_->Context(), record));
  // from is where the occurrence stood at its last save, and to is where it is to go.
  const int64_t from = Seconds(occurrence_.startUtc);
  const int64_t to = Seconds(startUtc_);
  const int64_t newDay = DayOfSeconds(series.ToLocal(startUtc_));
  // As in Outlook, an occurrence cannot pass another one of its series or share its
  // day with one.
  Series::Cursor cursor(series, OleDateFromSeconds(std::min(from, to) - kSecondsPerDay));
  // The scan starts a day before the earlier of the two times, so an occurrence just before it on
  // the same local day is still seen. It stops once it passes a day after the later time.
  while (const auto other = cursor.Next()) {
    const int64_t at = Seconds(other->startUtc);
    if (at > std::max(from, to) + kSecondsPerDay) break;
    // The occurrence itself, matched by its original start, never blocks its own move.
    if (other->originalStart == occurrence_.originalStart) continue;
    // The between test is strict, so an occurrence at exactly either end fails only through the
    // same-day test. Example: in a daily series, moving Monday's occurrence to Thursday fails on
    // Tuesday's.
    const bool between = at > std::min(from, to) && at < std::max(from, to);
    if (between || DayOfSeconds(series.ToLocal(other->startUtc)) == newDay)
      throw outlook::ComError(outlook::kEFail,
                              u"Cannot reschedule an occurrence of a recurring appointment if it "
                              u"skips over a later or earlier occurrence of the same appointment.");
  }
  // Pending changes are cleared only after the master saves, so a failed check above keeps them on
  // the handle.
  const OccurrenceFields own = OwnFields();
  const OccurrenceFields fields{UnlessSeries(own.subject, record.subject),
                                UnlessSeries(own.location, record.location),
                                UnlessSeries(own.body, record.body),
                                UnlessSeries(own.reminderSet, record.reminderSet),
                                UnlessSeries(own.reminderMinutes, record.reminderMinutes),
                                UnlessSeries(own.busyStatus, record.busyStatus)};
  // The exception stores start and end in series-local time, while the handle works in UTC. false
  // marks the occurrence as not deleted.
  const ExceptionRecord exception{occurrence_.originalStart, false, series.ToLocal(startUtc_),
                                  series.ToLocal(endUtc_), fields};
  // Any earlier exception with the same original start is replaced, so repeated saves leave a
  // single record.
  PutException(master_->Edit().recurrence->exceptions, exception);
  master_->Save();
  // Updating occurrence_ makes the next Save measure moves from this new place and makes
  // RecurrenceState report an exception.
  occurrence_.startUtc = startUtc_;
  occurrence_.endUtc = endUtc_;
  occurrence_.changed = true;
  changes_ = {};
  saved_ = true;
}

void StoreOccurrence::Delete() {
  Master();
  // A deletion is stored as an exception with deleted set and no times or fields. It replaces any
  // earlier change to this occurrence.
  PutException(master_->Edit().recurrence->exceptions,
               ExceptionRecord{occurrence_.originalStart, true, 0, 0, {}});
  master_->Save();
  // After this, every call that goes through Master fails in CheckAlive.
  deleted_ = true;
}

std::shared_ptr<outlook::Recipients> StoreOccurrence::GetRecipients() {
  Master();
  // The recipients are the master's, so changing them changes the whole series.
  return std::make_shared<StoreRecipients>(master_);
}

bool StoreOccurrence::IsRecurring() const {
  Master();
  return true;
}

outlook::RecurrenceState StoreOccurrence::RecurrenceState() const {
  Master();
  // changed is set after a Save on this handle, or when the handle was built with it set.
  return occurrence_.changed ? outlook::RecurrenceState::kException
                             : outlook::RecurrenceState::kOccurrence;
}

std::shared_ptr<outlook::RecurrencePattern> StoreOccurrence::GetRecurrencePattern() {
  Master();
  return std::make_shared<StoreRecurrencePattern>(master_);
}

void StoreOccurrence::ClearRecurrencePattern() { Unchangeable(); }

}  // namespace mirelo::store
