/*
 * Writes a RecurrenceInput onto an appointment in two stages. ApplyRecurrencePattern sets the
 * pattern on the still unsaved item. After the item is saved, ApplyRecurrenceExceptions first
 * deletes occurrences and then moves and changes the rest. Refused moves are retried in passes
 * until every move succeeds or a pass makes no progress.
 */
#include "store/seed/recurrence_input.h"

#include <optional>
#include <vector>

#include "engine/core/outlook/appointment_item.h"
#include "engine/core/outlook/com_error.h"
#include "engine/core/outlook/recurrence_pattern.h"

namespace mirelo::store {
namespace {

// Only fields present in the input are set; the reminder is touched only with changesReminder, and
// an empty reminderMinutes then turns the reminder off.
void ApplyOccurrenceChanges(outlook::AppointmentItem& occurrence, const OccurrenceInput& changes) {
  if (changes.subject) occurrence.SetSubject(*changes.subject);
  if (changes.location) occurrence.SetLocation(*changes.location);
  if (changes.body) occurrence.SetBody(*changes.body);
  if (changes.changesReminder) {
    occurrence.SetReminderSet(changes.reminderMinutes.has_value());
    if (changes.reminderMinutes) occurrence.SetReminderMinutesBeforeStart(*changes.reminderMinutes);
  }
  if (changes.busyStatus) occurrence.SetBusyStatus(*changes.busyStatus);
}

}  // namespace

void ApplyRecurrencePattern(outlook::AppointmentItem& item, const RecurrenceInput& input) {
  const auto pattern = item.GetRecurrencePattern();
  // The type first: it fills the other fields from the start, which those given
  // then replace (0 keeps what the start says).
  pattern->SetRecurrenceType(input.type);
  if (input.patternStart) pattern->SetPatternStartDate(*input.patternStart);
  if (input.interval) pattern->SetInterval(*input.interval);
  // value_or(0) >= 1 treats absent, zero and negative values alike: each keeps what
  // SetRecurrenceType derived from the item's start.
  if (input.dayOfWeekMask.value_or(0) >= 1) pattern->SetDayOfWeekMask(*input.dayOfWeekMask);
  if (input.dayOfMonth.value_or(0) >= 1) pattern->SetDayOfMonth(*input.dayOfMonth);
  if (input.instance.value_or(0) >= 1) pattern->SetInstance(*input.instance);
  if (input.monthOfYear.value_or(0) >= 1) pattern->SetMonthOfYear(*input.monthOfYear);
  // A series gets at most one end: no end wins over a count, and a count over an end date; when
  // none is given, the pattern keeps its default end.
  if (input.noEnd) {
    pattern->SetNoEndDate(true);
  } else if (input.occurrences) {
    pattern->SetOccurrences(*input.occurrences);
  } else if (input.patternEnd) {
    pattern->SetPatternEndDate(*input.patternEnd);
  }
}

void ApplyRecurrenceExceptions(outlook::AppointmentItem& item, const RecurrenceInput& input) {
  const auto pattern = item.GetRecurrencePattern();
  // Pointers into input.exceptions, which stays alive for the whole call; they keep the given
  // order through every pass.
  std::vector<const ExceptionInput*> moves;
  for (const auto& exception : input.exceptions) {
    if (exception.deleted) {
      // Deletions run first and only once: a failure here is not retried and propagates straight
      // out.
      pattern->GetOccurrence(exception.originalDate)->Delete();
    } else {
      moves.push_back(&exception);
    }
  }
  while (!moves.empty()) {
    std::vector<const ExceptionInput*> refused;
    std::optional<outlook::ComError> lastError;
    // Each pass tries every remaining move in the given order. A move refused because it would
    // pass another occurrence can succeed in a later pass, once that occurrence has moved away.
    for (const ExceptionInput* move : moves) {
      try {
        const auto occurrence = pattern->GetOccurrence(move->originalDate);
        occurrence->SetStart(move->start);
        occurrence->SetEnd(move->end);
        ApplyOccurrenceChanges(*occurrence, move->changes);
        occurrence->Save();
      } catch (const outlook::ComError& error) {
        refused.push_back(move);
        lastError = error;
      }
    }
    // A pass in which every move fails can make no progress, so its last error is thrown; every
    // pass that continues is shorter, so the loop ends.
    if (refused.size() == moves.size()) throw *lastError;
    moves = std::move(refused);
  }
}

}  // namespace mirelo::store
