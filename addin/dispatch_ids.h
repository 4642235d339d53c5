#pragma once

#include <windows.h>
#include <oaidl.h>

#include <map>
#include <string>
#include <utility>

namespace mirelo::addin {

// What an object is, as the member that returned it promises: Outlook's members are
// typed (Folder.Items is always an Items collection), so the kind stands for the
// object's interface, and a member's dispatch id is the same for every object of it.
enum class ObjectKind {
  Application,
  NameSpace,
  Folders,
  Folder,
  Items,
  // Any item, for the members all kinds share under the same id (Class).
  Item,
  AppointmentItem,
  MailItem,
  RecurrencePattern,
  Exceptions,
  Exception,
  Recipients,
  Recipient,
  Explorers,
  Explorer,
  Selection,
  Attachments,
  Attachment,
  SafeAppointmentItem,
  MapiUtils,
};

// The dispatch ids of one connection to Outlook, looked up once per kind and member:
// across processes every GetIDsOfNames is a round trip.
class DispatchIds {
 public:
  // Throws ComError when the object does not know the member.
  DISPID Find(IDispatch& object, ObjectKind kind, const std::u16string& member);

 private:
  std::map<std::pair<ObjectKind, std::u16string>, DISPID> ids_;
};

}  // namespace mirelo::addin
