#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/win32/com_ptr.h"

#include <windows.h>
#include <oaidl.h>

namespace mirelo::outlook_host {

// What the band at the top of an explorer window shows: the command bars of
// Outlook 2000 to 2007, or the ribbon of Outlook 2010. Both come down to rows of
// labelled groups of buttons, which the window draws plainly.
struct BandButton {
  std::u16string label;
  std::u16string tooltip;
  platform::ComPtr<IDispatch> picture;  // an IPictureDisp, or none
  bool enabled = true;
  // What a script presses it by: its id, tag, caption or label.
  std::vector<std::u16string> names;
  std::function<void()> press;
};

struct BandGroup {
  std::u16string label;
  std::vector<BandButton> buttons;
};

struct BandRow {
  std::u16string label;  // the bar's name, or the ribbon tab's label
  std::vector<BandGroup> groups;
};

// What an explorer window and its band ask of the host.
struct ExplorerActions {
  std::function<void()> openExplorer;
  std::function<void()> quit;
  // The user closed the window: the host raises Close and lets go of it.
  std::function<void()> closed;
};

// The source of a window's band, asked again whenever the window draws it anew.
class Band {
 public:
  virtual ~Band() = default;
  virtual std::vector<BandRow> Rows() = 0;
};

}  // namespace mirelo::outlook_host
