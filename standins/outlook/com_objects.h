#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/outlook/application.h"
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
#include "platform/win32/com_ptr.h"
#include "standins/outlook/command_bar_model.h"
#include "standins/outlook/explorer_events.h"
#include "standins/outlook/outlook_h.h"

// The COM objects of the stand-in, one per interface of outlook.idl, each over the
// object of the Outlook seam it shows (the store's, or any other implementation).
// Each returns a new object with one reference for the caller; a null object gives
// a null reference, which callers see as Nothing.
namespace mirelo::outlook_standin {

// `version`: what Application.Version reports, "14.0.4760.1000" for Outlook 2010.
platform::ComPtr<_Application> MakeApplication(std::shared_ptr<outlook::Application> application,
                                               std::u16string version);
// The same with the events that a host raises through `events`; the one above has
// events of its own that nothing raises.
platform::ComPtr<_Application> MakeApplication(std::shared_ptr<outlook::Application> application,
                                               std::u16string version,
                                               ApplicationEventSinks events);
platform::ComPtr<_NameSpace> MakeNameSpace(std::shared_ptr<outlook::NameSpace> nameSpace);
platform::ComPtr<_Folders> MakeFolders(std::shared_ptr<outlook::Folders> folders);
platform::ComPtr<MAPIFolder> MakeFolder(std::shared_ptr<outlook::Folder> folder);
platform::ComPtr<_Items> MakeItems(std::shared_ptr<outlook::Items> items);
// An appointment or a mail item, as the item is; other kinds fail with E_NOTIMPL.
platform::ComPtr<IDispatch> MakeItem(std::shared_ptr<outlook::Item> item);
platform::ComPtr<_AppointmentItem> MakeAppointmentItem(
    std::shared_ptr<outlook::AppointmentItem> item);
platform::ComPtr<_MailItem> MakeMailItem(std::shared_ptr<outlook::MailItem> item);
platform::ComPtr<RecurrencePattern> MakeRecurrencePattern(
    std::shared_ptr<outlook::RecurrencePattern> pattern);
platform::ComPtr<Exceptions> MakeExceptions(std::shared_ptr<outlook::RecurrenceExceptions> list);
platform::ComPtr<Exception> MakeException(std::shared_ptr<outlook::RecurrenceException> entry);
platform::ComPtr<Recipients> MakeRecipients(std::shared_ptr<outlook::Recipients> recipients);
platform::ComPtr<Recipient> MakeRecipient(std::shared_ptr<outlook::Recipient> recipient);
// The open explorer windows; `events` raise NewExplorer.
platform::ComPtr<_Explorers> MakeExplorers(std::vector<std::shared_ptr<outlook::Explorer>> open,
                                           std::shared_ptr<EventSinks> events);
// An explorer that is an ExplorerEventSource raises its events to clients.
platform::ComPtr<_Explorer> MakeExplorer(std::shared_ptr<outlook::Explorer> explorer);
platform::ComPtr<Selection> MakeSelection(std::shared_ptr<outlook::Selection> selection);
platform::ComPtr<Attachments> MakeAttachments(std::shared_ptr<outlook::Attachments> attachments);
platform::ComPtr<Attachment> MakeAttachment(std::shared_ptr<outlook::Attachment> attachment);

// An explorer's command bars. Every change an add-in makes through them ends in
// the set's Changed, so that the window draws the bars anew.
platform::ComPtr<CommandBars> MakeCommandBars(std::shared_ptr<CommandBarSet> set);
platform::ComPtr<CommandBar> MakeCommandBar(std::shared_ptr<CommandBarSet> set,
                                            std::shared_ptr<CommandBarModel> bar);
// The controls of a bar or of a popup: `list` points into its owner.
platform::ComPtr<CommandBarControls> MakeCommandBarControls(std::shared_ptr<CommandBarSet> set,
                                                            std::shared_ptr<ControlList> list);
platform::ComPtr<CommandBarControl> MakeCommandBarControl(
    std::shared_ptr<CommandBarSet> set, std::shared_ptr<CommandBarControlModel> control);
// A click of the user's on `control`: Click to its sinks, with the control as an
// object of its own. True when a sink cancelled the default action.
bool RaiseClick(const std::shared_ptr<CommandBarSet>& set,
                const std::shared_ptr<CommandBarControlModel>& control);

// What Office 2010 hands to an add-in's ribbon callbacks: the control (its id, its
// tag, and the window it sits in as its context), and the ribbon itself, whose
// Invalidate has the host draw it anew.
platform::ComPtr<IRibbonControl> MakeRibbonControl(std::u16string id, std::u16string tag,
                                                   platform::ComPtr<IDispatch> context);
platform::ComPtr<IRibbonUI> MakeRibbonUi(std::function<void()> invalidate);

}  // namespace mirelo::outlook_standin
