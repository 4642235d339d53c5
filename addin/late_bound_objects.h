#pragma once

#include <memory>

#include "addin/late_bound.h"
#include "engine/core/outlook/appointment_item.h"
#include "engine/core/outlook/attachment.h"
#include "engine/core/outlook/attachments.h"
#include "engine/core/outlook/explorer.h"
#include "engine/core/outlook/folder.h"
#include "engine/core/outlook/folders.h"
#include "engine/core/outlook/item.h"
#include "engine/core/outlook/items.h"
#include "engine/core/outlook/mail_item.h"
#include "engine/core/outlook/name_space.h"
#include "engine/core/outlook/recipient.h"
#include "engine/core/outlook/recipients.h"
#include "engine/core/outlook/recurrence_exception.h"
#include "engine/core/outlook/recurrence_exceptions.h"
#include "engine/core/outlook/recurrence_pattern.h"
#include "engine/core/outlook/selection.h"

// The seam's objects, one per Outlook interface the engines call, each over the
// IDispatch an Outlook member returned. A null object (Nothing) gives a null one.
namespace mirelo::addin {

using Ids = std::shared_ptr<DispatchIds>;
using Object = platform::ComPtr<IDispatch>;

// What every item of this seam is besides its seam interface: the Outlook object
// it calls, which Redemption's objects take as it is or by its MAPIOBJECT.
class LateBoundObject {
 public:
  virtual ~LateBoundObject() = default;
  virtual const LateBound& Outlook() const = 0;
};

std::shared_ptr<outlook::NameSpace> LateBoundNameSpace(Object object, Ids ids);
std::shared_ptr<outlook::Folders> LateBoundFolders(Object object, Ids ids);
std::shared_ptr<outlook::Folder> LateBoundFolder(Object object, Ids ids);
std::shared_ptr<outlook::Items> LateBoundItems(Object object, Ids ids);
// An appointment when the object has the appointment interface, else a mail item.
std::shared_ptr<outlook::Item> LateBoundItem(Object object, Ids ids);
std::shared_ptr<outlook::AppointmentItem> LateBoundAppointmentItem(Object object, Ids ids);
std::shared_ptr<outlook::MailItem> LateBoundMailItem(Object object, Ids ids);
std::shared_ptr<outlook::RecurrencePattern> LateBoundRecurrencePattern(Object object, Ids ids);
std::shared_ptr<outlook::RecurrenceExceptions> LateBoundExceptions(Object object, Ids ids);
std::shared_ptr<outlook::RecurrenceException> LateBoundException(Object object, Ids ids);
std::shared_ptr<outlook::Recipients> LateBoundRecipients(Object object, Ids ids);
std::shared_ptr<outlook::Recipient> LateBoundRecipient(Object object, Ids ids);
std::shared_ptr<outlook::Explorer> LateBoundExplorer(Object object, Ids ids);
std::shared_ptr<outlook::Selection> LateBoundSelection(Object object, Ids ids);
std::shared_ptr<outlook::Attachments> LateBoundAttachments(Object object, Ids ids);
std::shared_ptr<outlook::Attachment> LateBoundAttachment(Object object, Ids ids);

}  // namespace mirelo::addin
