// Overrides: iCalendar writes a changed occurrence of a series as an event of its own
// with the series' UID and a RECURRENCE-ID, the occurrence's scheduled start. Stored
// as an item of its own it would stand beside the unchanged occurrence; it is a change
// of that occurrence instead, made the way Outlook changes one.
#include "engine/import/occurrence_overrides.h"

#include <cstdint>
#include <string>

#include "engine/core/locale_date.h"
#include "engine/core/log.h"
#include "engine/core/outlook/appointment_item.h"
#include "engine/core/outlook/com_error.h"
#include "engine/core/outlook/recurrence_pattern.h"
#include "engine/core/system_time_zone.h"
#include "engine/import/recurrence_exceptions.h"
#include "platform/utf.h"

namespace mirelo {
namespace {

constexpr char kSource[] = "CvCalImport::ApplyOverride";

std::string DateText(OleDate date) { return platform::ToUtf8(FormatUserDateTime(date)); }

bool SameMoment(OleDate a, OleDate b) { return OleDateToSeconds(a) == OleDateToSeconds(b); }

}  // namespace

bool ApplyOverride(const ParsedEvent& event, const SeriesOfFile& series, const FileInHand& file,
                   bool zoned) {
  const std::string description = ItemDescription(event, *series.item);
  // A series that has its zone by now finds and moves its occurrences by their
  // system-local times; without the MAPI utilities it has none and holds the wall
  // clock of its zone as they are.
  const std::string* frame = zoned ? nullptr : &series.targetKey;
  const auto original = file.LocalDate(event.RecurrenceId, event.RecurrenceIdTzid, frame);
  if (!original) {
    LogError(kSource, 0, "%sthe RECURRENCE-ID \"%s\" is no date of the calendar",
             description.c_str(), event.RecurrenceId.c_str());
    return false;
  }
  std::shared_ptr<outlook::AppointmentItem> occurrence;
  try {
    occurrence = series.item->GetRecurrencePattern()->GetOccurrence(*original);
  } catch (const outlook::ComError& error) {
    LogError(kSource, error.Status(), "%sCant get occurence at %s, err=%s", description.c_str(),
             DateText(*original).c_str(), platform::ToUtf8(error.Description()).c_str());
    return false;
  }
  if (event.Cancelled) {
    try {
      occurrence->Delete();
    } catch (const outlook::ComError& error) {
      LogError(kSource, error.Status(), "%sCant delete occurence, err=%s", description.c_str(),
               platform::ToUtf8(error.Description()).c_str());
      return false;
    }
    return true;
  }
  // The times are saved on their own: a store that cannot keep one of the other
  // changes still gets the occurrence to its place.
  const auto start = file.LocalDate(event.StartValue, event.StartTzid, frame);
  try {
    if (start && !SameMoment(*start, occurrence->Start())) occurrence->SetStart(*start);
    auto end = file.LocalDate(event.EndValue, event.EndTzid, frame);
    if (!end && start && event.Duration != -1) end = AddMinutes(*start, event.Duration);
    if (end && !SameMoment(*end, occurrence->End())) occurrence->SetEnd(*end);
    if (!occurrence->Saved()) occurrence->Save();
  } catch (const outlook::ComError& error) {
    LogError(kSource, error.Status(), "%sCant move occurence, err=%s", description.c_str(),
             platform::ToUtf8(error.Description()).c_str());
    return false;
  }
  try {
    // Only what differs is set: an occurrence that keeps the series' subject is no
    // changed one.
    if (event.Summary && *event.Summary != occurrence->Subject())
      occurrence->SetSubject(*event.Summary);
    if (event.Location && *event.Location != occurrence->Location())
      occurrence->SetLocation(*event.Location);
    if (event.Description && *event.Description != occurrence->Body())
      occurrence->SetBody(*event.Description);
    // A reminder of an occurrence that has begun would ring at once.
    // -1: no reminder asked for.
    const int64_t lead = start ? file.ReminderLead(event, *start, frame).value_or(-1) : int64_t{-1};
    const auto localStart = file.LocalDate(event.StartValue, event.StartTzid, nullptr);
    const bool future =
        localStart && OleDateToSeconds(*localStart) >= OleDateToSeconds(UtcToLocalSystem(NowUtc()));
    if (lead >= 0 && lead <= INT32_MAX && future &&
        (!occurrence->ReminderSet() || occurrence->ReminderMinutesBeforeStart() != lead)) {
      occurrence->SetReminderSet(true);
      occurrence->SetReminderMinutesBeforeStart(static_cast<int32_t>(lead));
    }
    if (!occurrence->Saved()) occurrence->Save();
  } catch (const outlook::ComError& error) {
    LogError(kSource, error.Status(), "%sCant change occurence, err=%s", description.c_str(),
             platform::ToUtf8(error.Description()).c_str());
    return false;
  }
  return true;
}

}  // namespace mirelo
