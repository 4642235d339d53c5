/*
 * Creates one appointment from an ItemSpec. It picks or makes the calendar folder, sets the
 * object-model properties, and adds the recipients. Label, organizer, global object ID and time
 * zone are then written as MAPI properties through MapiUtils, and one Save ends the call.
 */
#include "cli/item_creation.h"

#include "engine/core/outlook/appointment_item.h"
#include "engine/core/outlook/com_error.h"
#include "engine/core/outlook/items.h"
#include "engine/core/outlook/named_properties.h"
#include "engine/core/outlook/recipient.h"
#include "engine/core/outlook/recipients.h"

namespace mirelo::cli {
namespace {

using outlook::Variant;

void SetNamed(outlook::MapiUtils& mapi, const std::shared_ptr<outlook::Item>& item,
              const outlook::Guid& set, int32_t lid, uint16_t type, const Variant& value) {
  // The named property's tag is looked up by property set and id, then given type before the value
  // is written.
  const outlook::PropertyTag tag = mapi.GetIDsFromNames(item, set, lid, true);
  mapi.HrSetOneProp(item, outlook::WithType(tag, type), value, false);
}

std::u16string RecipientText(const PersonSpec& person) {
  // An empty name, or one equal to the address, gives the bare address; otherwise the name A with
  // address a becomes "A" <a>.
  if (person.name.empty() || person.name == person.address) return person.address;
  return u"\"" + person.name + u"\" <" + person.address + u">";
}

}  // namespace

void CreateItemFromSpec(const store::CalendarStore& store, outlook::MapiUtils& mapi,
                        const ItemSpec& spec) {
  std::shared_ptr<outlook::Folder> folder;
  if (spec.folder.empty()) {
    folder = store.DefaultCalendar();
  } else {
    folder = store.FolderByPath(spec.folder);
    // An existing folder of another type is refused rather than reused, and a missing folder is
    // created as a calendar.
    if (folder && folder->DefaultItemType() != outlook::ItemType::Appointment)
      throw outlook::ComError(outlook::kEInvalidArg, spec.folder + u" is not a calendar folder");
    if (!folder) folder = store.EnsureFolder(spec.folder, outlook::ItemType::Appointment);
  }
  const auto item = std::dynamic_pointer_cast<outlook::AppointmentItem>(
      folder->GetItems()->Add(outlook::ItemType::Appointment));
  item->SetSubject(spec.subject);
  item->SetBody(spec.body);
  item->SetLocation(spec.location);
  item->SetResources(spec.resources);
  item->SetCategories(spec.categories);
  item->SetStart(spec.start);
  item->SetEnd(spec.end);
  item->SetAllDayEvent(spec.allDay);
  // ReminderSet follows whether minutes were given, so a spec without minutes leaves the reminder
  // off.
  item->SetReminderSet(spec.reminderMinutes.has_value());
  if (spec.reminderMinutes) item->SetReminderMinutesBeforeStart(*spec.reminderMinutes);
  item->SetSensitivity(spec.sensitivity);
  item->SetImportance(spec.importance);
  item->SetBusyStatus(spec.busyStatus);
  item->SetMeetingStatus(spec.meetingStatus);
  for (const auto& person : spec.recipients)
    item->GetRecipients()->Add(RecipientText(person))->SetType(person.type);
  // A label of 0 writes nothing, so the item keeps no label property.
  if (spec.label != 0)
    SetNamed(mapi, item, outlook::kPsetidAppointment, outlook::kLidLabel, outlook::kPtLong,
             Variant::Long(spec.label));
  if (spec.organizer) {
    mapi.HrSetOneProp(item, outlook::kTagSenderEmailAddress,
                      Variant::Text(spec.organizer->address), false);
    mapi.HrSetOneProp(item, outlook::kTagSenderName, Variant::Text(spec.organizer->name), false);
  }
  if (spec.globalObjectId)
    SetNamed(mapi, item, outlook::kPsetidMeeting, outlook::kLidGlobalObjectId, outlook::kPtBinary,
             mapi.HrStringToArray(*spec.globalObjectId));
  // Both the serialized rule and its name are written only when the spec carries a zone.
  if (spec.timeZone) {
    // The times given are the item's instants already: the zone is put on as it is,
    // not re-based as SetAppointmentTimezone would.
    SetNamed(mapi, item, outlook::kPsetidAppointment, outlook::kLidTimeZoneStruct,
             outlook::kPtBinary, Variant::Bytes(SerializeTimeZoneRule(spec.timeZone->rule)));
    SetNamed(mapi, item, outlook::kPsetidAppointment, outlook::kLidTimeZoneDescription,
             outlook::kPtString8, Variant::Text(spec.timeZone->name));
  }
  // Each HrSetOneProp above passes false for its last argument, and this single Save writes the
  // item.
  item->Save();
}

}  // namespace mirelo::cli
