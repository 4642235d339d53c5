#pragma once

#include <windows.h>
#include <oaidl.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/win32/com_ptr.h"
#include "standins/outlook/event_sinks.h"

namespace mirelo::outlook_standin {

// Office's control types that an add-in of ours adds.
inline constexpr int32_t kControlButton = 1;
inline constexpr int32_t kControlPopup = 10;

// The built-in controls whose default action the host carries out itself, unless a
// sink of their Click cancels it: a new explorer window, and the end of Outlook.
inline constexpr int32_t kNewWindowControlId = 1838;
inline constexpr int32_t kExitControlId = 752;

struct CommandBarControlModel;
using ControlList = std::vector<std::shared_ptr<CommandBarControlModel>>;

// A control as Office keeps it: what the add-in set, and the sinks of its Click.
struct CommandBarControlModel {
  CommandBarControlModel();

  int32_t type = kControlButton;
  int32_t id = 1;  // Office's id of a built-in control; 1 for an add-in's own
  std::u16string caption;
  std::u16string tag;
  std::u16string tooltip;
  std::u16string parameter;
  bool visible = true;
  bool enabled = true;
  bool beginGroup = false;
  bool temporary = false;
  int32_t style = 0;
  int32_t faceId = 0;
  platform::ComPtr<IDispatch> picture;
  platform::ComPtr<IDispatch> mask;
  ControlList controls;  // a popup's
  std::shared_ptr<EventSinks> click;
};

struct CommandBarModel {
  std::u16string name;
  bool menuBar = false;
  bool visible = true;
  ControlList controls;
};

// The bars of one explorer window. The window draws them; the add-ins change
// them through the COM objects, which tell the window by `Changed`.
class CommandBarSet {
 public:
  // Outlook's two bars, "Menu Bar" and "Standard", with a few built-in controls.
  static std::shared_ptr<CommandBarSet> Outlooks();

  std::vector<std::shared_ptr<CommandBarModel>>& Bars() { return bars_; }
  std::shared_ptr<CommandBarModel> Bar(const std::u16string& name) const;
  std::shared_ptr<CommandBarModel> MenuBar() const;

  // The list that holds `control` (a bar's or a popup's), or null.
  ControlList* ListOf(const CommandBarControlModel* control);
  // Every control of every bar, popups' controls after their popup.
  std::vector<std::shared_ptr<CommandBarControlModel>> AllControls() const;

  void WhenChanged(std::function<void()> changed) { changed_ = std::move(changed); }
  void Changed() const {
    if (changed_) changed_();
  }

 private:
  std::vector<std::shared_ptr<CommandBarModel>> bars_;
  std::function<void()> changed_;
};

}  // namespace mirelo::outlook_standin
