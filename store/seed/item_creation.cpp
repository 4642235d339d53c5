/*
 * Builds one calendar appointment from an ItemInput inside a single store write batch.
 * CreateItemFromInput finds the folder through ItemFolders, which caches lookups of folders that
 * already exist. When the folder is missing, it creates it inside the batch. NewAppointment then
 * adds a new appointment there, and FillAppointment sets its fields, saves it and applies a
 * series' exceptions. The batch commits only once all of that has returned, and a caller storing
 * many items can pass one ItemFolders to every call so each existing path is looked up only once.
 */
#include "store/seed/item_creation.h"

#include "store/seed/recurrence_input.h"

#include "engine/core/outlook/appointment_item.h"
#include "engine/core/outlook/com_error.h"
#include "engine/core/outlook/items.h"
#include "engine/core/outlook/named_properties.h"
#include "engine/core/outlook/recipient.h"
#include "engine/core/outlook/recipients.h"

namespace mirelo::store {
namespace {

using outlook::Variant;

// Resolves the named property (set, lid) to a tag, passing true so that GetIDsFromNames may create
// the name mapping; WithType then gives the tag the property type the caller names before the
// value is written.
void SetNamed(outlook::MapiUtils& mapi, const std::shared_ptr<outlook::Item>& item,
              const outlook::Guid& set, int32_t lid, uint16_t type, const Variant& value) {
  const outlook::PropertyTag tag = mapi.GetIDsFromNames(item, set, lid, true);
  mapi.HrSetOneProp(item, outlook::WithType(tag, type), value, false);
}

// An empty name, or one equal to the address, gives the bare address; otherwise the name is quoted
// and followed by the address in angle brackets.
std::u16string RecipientText(const PersonInput& person) {
  if (person.name.empty() || person.name == person.address) return person.address;
  return u"\"" + person.name + u"\" <" + person.address + u">";
}

}  // namespace

std::shared_ptr<outlook::Folder> ItemFolders::Existing(const std::u16string& path) {
  // A cached folder is returned without asking the store again. Only non-null results are cached
  // (see the emplace below), so a path with no folder is looked up anew on each call.
  if (const auto known = found_.find(path); known != found_.end()) return known->second;
  std::shared_ptr<outlook::Folder> folder;
  if (path.empty()) {
    folder = store_.DefaultCalendar();
  } else {
    folder = store_.FolderByPath(path);
    // Only a named path is checked for its item type; the empty path trusts DefaultCalendar to be
    // a calendar.
    if (folder && folder->DefaultItemType() != outlook::ItemType::Appointment)
      throw outlook::ComError(outlook::kEInvalidArg, path + u" is not a calendar folder");
  }
  if (folder) found_.emplace(path, folder);
  return folder;
}

void CreateItemFromInput(const store::CalendarStore& store, outlook::MapiUtils& mapi,
                         const ItemInput& input) {
  ItemFolders folders(store);
  CreateItemFromInput(store, mapi, input, folders);
}

void CreateItemFromInput(const store::CalendarStore& store, outlook::MapiUtils& mapi,
                         const ItemInput& input, ItemFolders& folders) {
  // The item, a series' exceptions and a folder made for it are one write: an item
  // whose exceptions cannot all be applied, or a program killed between them, leaves
  // nothing behind, not even its new folder.
  WriteBatch batch = store.BeginWrites();
  // A path naming a folder of another type throws here, before the new item or any folder is
  // written.
  std::shared_ptr<outlook::Folder> folder = folders.Existing(input.folder);
  // The folder made here is not added to `folders`, so it disappears with the batch if
  // FillAppointment throws.
  if (!folder) folder = store.EnsureFolder(input.folder, outlook::ItemType::Appointment);
  FillAppointment(NewAppointment(*folder), mapi, input);
  batch.Commit();
}

std::shared_ptr<outlook::AppointmentItem> NewAppointment(outlook::Folder& folder) {
  // The folder's Items collection makes the item; a result that is not an AppointmentItem casts to
  // null and is reported with the folder's path.
  auto item = std::dynamic_pointer_cast<outlook::AppointmentItem>(
      folder.GetItems()->Add(outlook::ItemType::Appointment));
  if (!item)
    throw outlook::ComError(outlook::kEFail,
                            folder.FolderPath() + u" made an item that is not an appointment");
  return item;
}

void FillAppointment(const std::shared_ptr<outlook::AppointmentItem>& item,
                     outlook::MapiUtils& mapi, const ItemInput& input) {
  item->SetSubject(input.subject);
  item->SetBody(input.body);
  item->SetLocation(input.location);
  item->SetResources(input.resources);
  item->SetCategories(input.categories);
  item->SetStart(input.start);
  item->SetEnd(input.end);
  item->SetAllDayEvent(input.allDay);
  // The reminder flag follows whether minutes were given; without them the item's default minutes
  // stay in place, with the reminder off.
  item->SetReminderSet(input.reminderMinutes.has_value());
  if (input.reminderMinutes) item->SetReminderMinutesBeforeStart(*input.reminderMinutes);
  item->SetSensitivity(input.sensitivity);
  item->SetImportance(input.importance);
  item->SetBusyStatus(input.busyStatus);
  item->SetMeetingStatus(input.meetingStatus);
  // Each recipient is added by its display text and then given its type (1 required, 2 optional, 3
  // resource).
  for (const auto& person : input.recipients)
    item->GetRecipients()->Add(RecipientText(person))->SetType(person.type);
  // A label of 0 writes nothing, so the property stays unset rather than being stored as 0.
  if (input.label != 0)
    SetNamed(mapi, item, outlook::kPsetidAppointment, outlook::kLidLabel, outlook::kPtLong,
             Variant::Long(input.label));
  // The organizer is written as the sender properties directly, not as a recipient.
  if (input.organizer) {
    mapi.HrSetOneProp(item, outlook::kTagSenderEmailAddress,
                      Variant::Text(input.organizer->address), false);
    mapi.HrSetOneProp(item, outlook::kTagSenderName, Variant::Text(input.organizer->name), false);
  }
  if (input.globalObjectId)
    SetNamed(mapi, item, outlook::kPsetidMeeting, outlook::kLidGlobalObjectId, outlook::kPtBinary,
             mapi.HrStringToArray(*input.globalObjectId));
  if (input.timeZone) {
    // The times given are the item's instants already: the zone is put on as it is,
    // not re-based as SetAppointmentTimezone would.
    SetNamed(mapi, item, outlook::kPsetidAppointment, outlook::kLidTimeZoneStruct,
             outlook::kPtBinary, Variant::Bytes(SerializeTimeZoneRule(input.timeZone->rule)));
    SetNamed(mapi, item, outlook::kPsetidAppointment, outlook::kLidTimeZoneDescription,
             outlook::kPtString8, Variant::Text(input.timeZone->name));
  }
  // After the zone: a series keeps the wall-clock times of the item's own zone.
  if (input.recurrence) ApplyRecurrencePattern(*item, *input.recurrence);
  // The exceptions need the saved series, so they come after Save; if one fails, the item is
  // already saved and only the caller's batch undoes it.
  item->Save();
  if (input.recurrence) ApplyRecurrenceExceptions(*item, *input.recurrence);
}

}  // namespace mirelo::store
