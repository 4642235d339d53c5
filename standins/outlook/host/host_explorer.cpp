/*
 * Implements one host explorer. It keeps the folder it shows and a list of selected items, and
 * raises ExplorerEvents by dispatch id through its shared EventSinks. Activate, Close and
 * Activated are passed on to the hooks the host sets, and do nothing while a hook is unset.
 * SwitchFolder is the one path here that changes the folder: it raises BeforeFolderSwitch with a
 * cancel flag, and only when no sink sets that flag does it switch, clear the selection and raise
 * ViewSwitch.
 */
#include "standins/outlook/host/host_explorer.h"

#include "engine/core/outlook/com_error.h"
#include "engine/core/outlook/selection.h"
#include "platform/win32/com_variant.h"
#include "standins/outlook/com_objects.h"

namespace mirelo::outlook_host {
namespace {

// Outlook's dispatch ids of ExplorerEvents.
constexpr DISPID kBeforeFolderSwitch = 0xF003;
constexpr DISPID kViewSwitch = 0xF004;
constexpr DISPID kClose = 0xF008;

// A copy of the selection as it was asked for: the window may change it later.
class SelectedItems : public outlook::Selection {
 public:
  explicit SelectedItems(std::vector<std::shared_ptr<outlook::Item>> items)
      : items_(std::move(items)) {}
  int32_t Count() const override { return static_cast<int32_t>(items_.size()); }
  // Indexes are 1-based. With three items, 1 to 3 map to elements 0 to 2, and 0 or 4 throws
  // DISP_E_BADINDEX.
  std::shared_ptr<outlook::Item> Item(int32_t index) override {
    if (index < 1 || index > Count()) {
      throw outlook::ComError(DISP_E_BADINDEX, u"No selected item has that index");
    }
    return items_[static_cast<size_t>(index - 1)];
  }

 private:
  std::vector<std::shared_ptr<outlook::Item>> items_;
};

}  // namespace

HostExplorer::HostExplorer(std::shared_ptr<outlook::Folder> folder)
    : folder_(std::move(folder)),
      events_(std::make_shared<outlook_standin::EventSinks>(__uuidof(::ExplorerEvents))),
      bars_(outlook_standin::CommandBarSet::Outlooks()) {}

std::u16string HostExplorer::Caption() const {
  // A folder named "Inbox" gives "Inbox - Microsoft Outlook"; without a folder the caption is just
  // "Microsoft Outlook".
  return (folder_ ? folder_->Name() + u" - " : std::u16string()) + u"Microsoft Outlook";
}

void HostExplorer::Activate() {
  if (hooks_.activate) hooks_.activate();
}

void HostExplorer::Close() {
  // A copy: closing lets go of this explorer and of its hooks.
  const auto close = hooks_.close;
  if (close) close();
}

void HostExplorer::Activated() const {
  if (hooks_.activated) hooks_.activated();
}

std::shared_ptr<outlook::Selection> HostExplorer::GetSelection() {
  // Each call copies the current list, so a later Select or SwitchFolder leaves a Selection
  // already handed out unchanged.
  return std::make_shared<SelectedItems>(selected_);
}

bool HostExplorer::SwitchFolder(std::shared_ptr<outlook::Folder> folder) {
  // Stays VARIANT_FALSE unless a sink writes through the by-reference argument.
  VARIANT_BOOL cancel = VARIANT_FALSE;
  {
    // Invoke's order: the last argument first.
    std::vector<VARIANT> arguments(2);
    arguments[0].vt = VT_BOOL | VT_BYREF;
    arguments[0].pboolVal = &cancel;
    // Declared inside the block so the folder object it holds lives until Raise has returned,
    // since the argument carries only its raw pointer.
    platform::ComPtr<MAPIFolder> newFolder = outlook_standin::MakeFolder(folder);
    arguments[1].vt = VT_DISPATCH;
    arguments[1].pdispVal = newFolder.Get();
    events_->Raise(kBeforeFolderSwitch, arguments);
  }
  // On a cancel the folder and selection stay as they were and no ViewSwitch is raised.
  if (cancel != VARIANT_FALSE) return false;
  folder_ = std::move(folder);
  selected_.clear();
  RaiseViewSwitch();
  return true;
}

void HostExplorer::RaiseViewSwitch() {
  std::vector<VARIANT> none;
  events_->Raise(kViewSwitch, none);
}

void HostExplorer::RaiseClose() {
  std::vector<VARIANT> none;
  events_->Raise(kClose, none);
}

}  // namespace mirelo::outlook_host
