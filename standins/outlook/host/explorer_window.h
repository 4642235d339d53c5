#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/outlook/folder.h"
#include "engine/core/outlook/item.h"
#include "engine/core/outlook/name_space.h"
#include "standins/outlook/command_bar_model.h"
#include "standins/outlook/host/band.h"
#include "standins/outlook/host/host_explorer.h"
#include "standins/outlook/host/window_handles.h"

namespace mirelo::outlook_host {

// The window of one explorer, plain Win32: the menu bar from the explorer's
// command bars, the band (toolbars or ribbon), the folder tree and the item list
// of the current folder with multiple selection. It shows its HostExplorer and
// changes it through it, so that the events are the same as a script's.
class ExplorerWindow {
 public:
  // Null when no window can be made, as without a display.
  static std::unique_ptr<ExplorerWindow> Create(std::shared_ptr<HostExplorer> explorer,
                                                std::shared_ptr<outlook::NameSpace> nameSpace,
                                                std::unique_ptr<Band> band,
                                                ExplorerActions actions);
  ExplorerWindow(std::shared_ptr<HostExplorer> explorer,
                 std::shared_ptr<outlook::NameSpace> nameSpace, std::unique_ptr<Band> band,
                 ExplorerActions actions);
  ~ExplorerWindow();
  ExplorerWindow(const ExplorerWindow&) = delete;
  ExplorerWindow& operator=(const ExplorerWindow&) = delete;

  HWND Handle() const { return window_.Get(); }
  // Shows the explorer's folder and selection as they are now.
  void Refresh();
  // Draws the menu and the band anew, once the add-in's calls are over.
  void Rebuild();
  // Presses the band button or menu entry known by `name`; false when none is.
  bool Press(const std::u16string& name);
  void Activate();

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void MakeChildren();
  void FillTree(HANDLE parent, const std::shared_ptr<outlook::Folders>& folders);
  void BuildMenu();
  void BuildBand();
  void Layout();
  void Command(UINT id);
  void Notify(const NMHDR& header);
  void DrawButton(const DRAWITEMSTRUCT& item);
  void TakeSelection();

  std::shared_ptr<HostExplorer> explorer_;
  std::shared_ptr<outlook::NameSpace> nameSpace_;
  std::unique_ptr<Band> band_;
  ExplorerActions actions_;
  // Before the window: its controls use the font until the window is gone.
  UniqueGdiObject font_;
  UniqueMenu menu_;
  UniqueWindow window_;
  HWND tree_ = nullptr;  // children: destroyed with the window
  HWND list_ = nullptr;
  int bandHeight_ = 0;
  std::vector<HWND> bandWindows_;
  std::vector<BandButton> buttons_;
  std::vector<std::shared_ptr<outlook_standin::CommandBarControlModel>> menuEntries_;
  std::vector<std::shared_ptr<outlook::Folder>> folders_;
  std::vector<std::shared_ptr<outlook::Item>> items_;
  bool refreshing_ = false;
  bool rebuildPosted_ = false;
};

}  // namespace mirelo::outlook_host
