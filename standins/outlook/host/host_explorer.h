#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/outlook/explorer.h"
#include "engine/core/outlook/folder.h"
#include "engine/core/outlook/item.h"
#include "standins/outlook/explorer_events.h"

namespace mirelo::outlook_host {

// What an explorer asks of the host for what only its window and the host can do.
struct ExplorerHooks {
  std::function<void()> activate;   // to the front, the active explorer
  std::function<void()> close;      // as the user closes it
  std::function<void()> activated;  // the user brought it to the front
};

// One explorer of the host: the folder it shows, the items selected in it, its
// command bars and its events. The window that shows it reads and changes it
// through here, and so do the script's actions, so that both raise the same events.
class HostExplorer : public outlook::Explorer, public outlook_standin::ExplorerEventSource {
 public:
  explicit HostExplorer(std::shared_ptr<outlook::Folder> folder);

  std::shared_ptr<outlook::Folder> CurrentFolder() override { return folder_; }
  std::shared_ptr<outlook::Selection> GetSelection() override;
  std::shared_ptr<outlook_standin::EventSinks> ExplorerEvents() const override { return events_; }
  std::shared_ptr<outlook_standin::CommandBarSet> Bars() const override { return bars_; }
  std::u16string Caption() const override;
  void Activate() override;
  void Close() override;

  void SetHooks(ExplorerHooks hooks) { hooks_ = std::move(hooks); }
  void Activated() const;

  // BeforeFolderSwitch, which a sink may cancel; then the switch, an empty
  // selection and ViewSwitch. False when a sink cancelled.
  bool SwitchFolder(std::shared_ptr<outlook::Folder> folder);
  void Select(std::vector<std::shared_ptr<outlook::Item>> items) { selected_ = std::move(items); }
  // The explorer's Close event, as its window goes.
  void RaiseClose();
  // ViewSwitch: a new explorer's first view is up.
  void RaiseViewSwitch();

 private:
  std::shared_ptr<outlook::Folder> folder_;
  std::vector<std::shared_ptr<outlook::Item>> selected_;
  std::shared_ptr<outlook_standin::EventSinks> events_;
  std::shared_ptr<outlook_standin::CommandBarSet> bars_;
  ExplorerHooks hooks_;
};

}  // namespace mirelo::outlook_host
