#include "engine/import/conflict_finder.h"

#include <optional>

#include "engine/core/exception_guard.h"
#include "engine/core/outlook/appointment_item.h"
#include "engine/core/outlook/com_error.h"
#include "engine/core/outlook/folder.h"
#include "engine/core/outlook/items.h"

namespace mirelo {
namespace {

// How long a new appointment lasts until it is given an end, in Outlook as in the
// store.
constexpr int32_t kNewItemMinutes = 30;

}  // namespace

std::shared_ptr<outlook::AppointmentItem> ConflictFinder::FindExisting(
    const ParsedEvent& event, outlook::AppointmentMatch& match) {
  const auto start = file_.LocalDate(event.StartValue, event.StartTzid, nullptr);
  auto end = file_.LocalDate(event.EndValue, event.EndTzid, nullptr);
  // The match must end where the event's item ends: after its duration, or, with
  // neither end nor duration, where a new appointment ends by default.
  if (!end && start)
    end = AddMinutes(*start, event.Duration != -1 ? event.Duration : kNewItemMinutes);
  match = {start.value_or(0), end.value_or(0), event.Summary};
  return Find(match);
}

std::shared_ptr<outlook::AppointmentItem> ConflictFinder::FindTwin(
    outlook::AppointmentItem& item, const outlook::AppointmentMatch& searched) {
  std::optional<OleDate> start, end;
  std::u16string subject, entryId;
  // A store that fails here has kept the item; it is then taken for new.
  CallGuarded("CvCalImport::FindTwin", file_.name.c_str(), [&] {
    start = item.Start();
    end = item.End();
    subject = item.Subject();
    entryId = item.EntryID();
  });
  if (!start || !end) return nullptr;
  // Most series start where the file says: the same search again would find only
  // the item itself.
  const outlook::AppointmentMatch match{*start, *end, subject};
  if (outlook::SameMatch(match, searched)) return nullptr;
  return Find(match, entryId);
}

std::shared_ptr<outlook::AppointmentItem> ConflictFinder::Find(
    const outlook::AppointmentMatch& match, const std::u16string& exceptEntryId) {
  std::shared_ptr<outlook::Items> found;
  try {
    found = folder_->GetItems()->FindAppointments(match);
  } catch (const outlook::ComError&) {
    return nullptr;  // a search that fails finds nothing
  }
  if (!found) return nullptr;
  const int32_t count = found->Count();
  for (int32_t i = 1; i <= count; ++i)
    if (auto appointment = std::dynamic_pointer_cast<outlook::AppointmentItem>(found->Item(i)))
      if (exceptEntryId.empty() || appointment->EntryID() != exceptEntryId) return appointment;
  return nullptr;
}

}  // namespace mirelo
