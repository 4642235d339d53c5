/*
 * Shows one explorer in a plain Win32 window and turns the user's actions into calls on its
 * HostExplorer. Create registers a class whose procedure is DefWindowProcW, makes the window,
 * stores the object in GWLP_USERDATA and only then switches to Procedure, which forwards to
 * Handle. Folder tree entries and list rows refer to folders_ and items_ by position. Band buttons
 * and menu entries refer to buttons_ and menuEntries_ through control ids counted from
 * kFirstButton and kFirstMenuEntry. Refresh and the posted kRebuild message bring the window back
 * in line with the model.
 */
#include "standins/outlook/host/explorer_window.h"

#include <commctrl.h>
#include <ocidl.h>
#include <olectl.h>

#include <algorithm>

#include "engine/core/outlook/folders.h"
#include "engine/core/outlook/items.h"
#include "engine/core/outlook/selection.h"
#include "engine/core/text_case.h"
#include "standins/outlook/host/command_bar_band.h"

namespace mirelo::outlook_host {
namespace {

constexpr const wchar_t* kClassName = L"MireloOutlookExplorer";
// Posted by Rebuild, so that the menu and band are rebuilt outside the add-in's call.
constexpr UINT kRebuild = WM_APP + 1;
// Command tells the two kinds apart by range: band buttons from 1000, menu entries from 20000.
constexpr UINT kFirstButton = 1000;
constexpr UINT kFirstMenuEntry = 20000;
constexpr int kTreeWidth = 220;
constexpr int kRowLabelWidth = 90;
// Heights in pixels. DrawButton treats any button taller than kButtonHeight as a large ribbon
// button.
constexpr int kToolbarRow = 34;
constexpr int kRibbonRow = 96;
constexpr int kButtonHeight = 26;
constexpr int kLargeButtonHeight = 60;

// UTF-16 and wchar_t are both 16-bit on Windows. The pointer is valid only while `text` lives
// unchanged.
const wchar_t* Wide(const std::u16string& text) {
  return reinterpret_cast<const wchar_t*>(text.c_str());
}

// Used for drawing only, so band labels show no accelerator marks.
std::u16string WithoutAccelerators(const std::u16string& text) {
  std::u16string plain;
  for (const char16_t c : text) {
    if (c != u'&') plain += c;
  }
  return plain;
}

bool RegisterOnce(HINSTANCE instance) {
  WNDCLASSEXW type{};
  type.cbSize = sizeof type;
  // Messages sent during CreateWindowExW get default handling; Create installs Procedure once the
  // object is attached.
  type.lpfnWndProc = DefWindowProcW;
  type.hInstance = instance;
  type.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  // A system colour index plus one, as a class background brush is given in Win32.
  type.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  type.lpszClassName = kClassName;
  // Already registered by an earlier window: no failure.
  return RegisterClassExW(&type) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

// The picture's bitmap or icon drawn at (x, y), at most `size` pixels square.
void DrawPicture(HDC dc, IDispatch* picture, int x, int y, int size) {
  platform::ComPtr<IPicture> image;
  // A missing picture, or an object without IPicture, draws nothing.
  if (!picture || FAILED(picture->QueryInterface(IID_IPicture, image.PutVoid()))) return;
  OLE_XSIZE_HIMETRIC width = 0;
  OLE_YSIZE_HIMETRIC height = 0;
  image->get_Width(&width);
  image->get_Height(&height);
  // Drawn from the picture's bottom edge up: IPicture::Render counts the source in
  // HIMETRIC from the bottom.
  image->Render(dc, x, y, size, size, 0, height, width, -height, nullptr);
}

}  // namespace

std::unique_ptr<ExplorerWindow> ExplorerWindow::Create(
    std::shared_ptr<HostExplorer> explorer, std::shared_ptr<outlook::NameSpace> nameSpace,
    std::unique_ptr<Band> band, ExplorerActions actions) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  // The tree and list view classes must be registered before MakeChildren creates them.
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_TREEVIEW_CLASSES | ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&controls);
  if (!RegisterOnce(instance)) return nullptr;
  auto window = std::make_unique<ExplorerWindow>(std::move(explorer), std::move(nameSpace),
                                                 std::move(band), std::move(actions));
  window->window_.Reset(CreateWindowExW(0, kClassName, L"Microsoft Outlook", WS_OVERLAPPEDWINDOW,
                                        CW_USEDEFAULT, CW_USEDEFAULT, 900, 600, nullptr, nullptr,
                                        instance, nullptr));
  // Without a window, for example with no display, the object is destroyed and the caller gets
  // null.
  if (!window->window_) return nullptr;
  // The owner is stored before the procedure is switched, so the first message Procedure sees
  // already finds it.
  SetWindowLongPtrW(window->Handle(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window.get()));
  SetWindowLongPtrW(window->Handle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Procedure));
  // Children first: BuildBand ends in Layout, which moves tree_ and list_, and band controls use
  // font_ made there.
  window->MakeChildren();
  window->BuildMenu();
  window->BuildBand();
  window->Refresh();
  ShowWindow(window->Handle(), SW_SHOWNORMAL);
  UpdateWindow(window->Handle());
  return window;
}

ExplorerWindow::ExplorerWindow(std::shared_ptr<HostExplorer> explorer,
                               std::shared_ptr<outlook::NameSpace> nameSpace,
                               std::unique_ptr<Band> band, ExplorerActions actions)
    : explorer_(std::move(explorer)),
      nameSpace_(std::move(nameSpace)),
      band_(std::move(band)),
      actions_(std::move(actions)) {}

ExplorerWindow::~ExplorerWindow() {
  // The window outlives nothing of this object: its last messages find no owner.
  if (window_) SetWindowLongPtrW(window_.Get(), GWLP_USERDATA, 0);
  // The menu belongs to the window while it is set; taken back before both go.
  if (window_) SetMenu(window_.Get(), nullptr);
}

LRESULT CALLBACK ExplorerWindow::Procedure(HWND window, UINT message, WPARAM wParam,
                                           LPARAM lParam) {
  // Null before the object is attached and after its destructor cleared the pointer; such messages
  // get default handling.
  auto* self = reinterpret_cast<ExplorerWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!self) return DefWindowProcW(window, message, wParam, lParam);
  // No exception leaves a window procedure.
  try {
    return self->Handle(message, wParam, lParam);
  } catch (...) {
    return 0;
  }
}

LRESULT ExplorerWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE: Layout(); return 0;
    case WM_COMMAND: Command(LOWORD(wParam)); return 0;
    case WM_NOTIFY: Notify(*reinterpret_cast<const NMHDR*>(lParam)); return 0;
    // TRUE tells the system the owner-drawn button was drawn.
    case WM_DRAWITEM: DrawButton(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)); return TRUE;
    case kRebuild:
      // Cleared before building, so a Rebuild requested during the build posts a fresh message.
      rebuildPosted_ = false;
      BuildMenu();
      BuildBand();
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE) explorer_->Activated();
      // Falls through to DefWindowProcW, so normal activation still happens.
      break;
    case WM_CLOSE: {
      // The host lets go of this object here: nothing of it may be touched after,
      // not even the function that does it, hence the copy.
      const auto closed = actions_.closed;
      if (closed) closed();
      // Returning without DefWindowProcW keeps the default handling, which would destroy the
      // window, from running here.
      return 0;
    }
    default: break;
  }
  return DefWindowProcW(window_.Get(), message, wParam, lParam);
}

void ExplorerWindow::MakeChildren() {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  // The system message font; band controls get it through WM_SETFONT, and DrawButton selects it.
  font_.Reset(CreateFontIndirectW(&metrics.lfMessageFont));
  tree_ = CreateWindowExW(
      WS_EX_CLIENTEDGE, WC_TREEVIEWW, L"",
      WS_CHILD | WS_VISIBLE | TVS_HASLINES | TVS_LINESATROOT | TVS_HASBUTTONS | TVS_SHOWSELALWAYS,
      0, 0, 0, 0, window_.Get(), nullptr, instance, nullptr);
  list_ = CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
                          WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS, 0, 0, 0, 0,
                          window_.Get(), nullptr, instance, nullptr);
  SendMessageW(list_, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT);
  LVCOLUMNW column{};
  column.mask = LVCF_TEXT | LVCF_WIDTH;
  column.cx = 400;
  column.pszText = const_cast<wchar_t*>(L"Subject");
  SendMessageW(list_, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
  // The tree is filled once, here; Refresh only selects within it.
  FillTree(TVI_ROOT, nameSpace_->GetFolders());
}

void ExplorerWindow::FillTree(HANDLE parent, const std::shared_ptr<outlook::Folders>& folders) {
  if (!folders) return;
  // The folder collection counts from 1.
  for (int32_t i = 1; i <= folders->Count(); ++i) {
    auto folder = folders->Item(i);
    const std::u16string name = folder->Name();
    TVINSERTSTRUCTW insert{};
    insert.hParent = static_cast<HTREEITEM>(parent);
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM;
    insert.item.pszText = const_cast<wchar_t*>(Wide(name));
    // The index the folder is about to take in folders_; for example, the third folder inserted
    // gets 2. Notify and Refresh find the folder by it.
    insert.item.lParam = static_cast<LPARAM>(folders_.size());
    folders_.push_back(folder);
    const auto item = reinterpret_cast<HTREEITEM>(
        SendMessageW(tree_, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
    // Depth first: a folder's subfolders are inserted, and take the next indexes, before its next
    // sibling.
    FillTree(item, folder->GetFolders());
    // Expanded after its children exist, so the whole tree opens fully.
    SendMessageW(tree_, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(item));
  }
}

// The menu bar of the explorer's command bars: its popups and their entries.
void ExplorerWindow::BuildMenu() {
  // Menu ids start again at kFirstMenuEntry on every build and refer to the new entries.
  menuEntries_.clear();
  UniqueMenu menu(CreateMenu());
  const auto bar = explorer_->Bars()->MenuBar();
  if (bar) {
    // A std::function so that the lambda can call itself for nested popups.
    const std::function<void(HMENU, const outlook_standin::ControlList&)> add =
        [&](HMENU into, const outlook_standin::ControlList& controls) {
          for (const auto& control : controls) {
            if (!control->visible) continue;
            // A separator only between entries, never before the first entry of a menu.
            if (control->beginGroup && GetMenuItemCount(into) > 0) {
              AppendMenuW(into, MF_SEPARATOR, 0, nullptr);
            }
            const UINT enabled = control->enabled ? MF_ENABLED : MF_GRAYED;
            // Popups get no id and no place in menuEntries_, so neither a click nor Press reaches
            // a popup itself.
            if (control->type == outlook_standin::kControlPopup) {
              // Owned by the menu it is appended to, and destroyed with it.
              HMENU popup = CreatePopupMenu();
              add(popup, control->controls);
              AppendMenuW(into, MF_POPUP | enabled, reinterpret_cast<UINT_PTR>(popup),
                          Wide(control->caption));
            } else {
              // For example, the third plain entry appended gets id 20002.
              const auto id = static_cast<UINT_PTR>(kFirstMenuEntry + menuEntries_.size());
              menuEntries_.push_back(control);
              AppendMenuW(into, MF_STRING | enabled, id, Wide(control->caption));
            }
          }
        };
    add(menu.Get(), bar->controls);
  }
  // With no menu bar, an empty menu is set.
  SetMenu(window_.Get(), menu.Get());
  // SetMenu has already detached the old menu before menu_ lets go of it.
  menu_ = std::move(menu);
  // Needed for a change to a window's menu bar to be drawn.
  DrawMenuBar(window_.Get());
}

void ExplorerWindow::BuildBand() {
  // Every band control is made anew, so button ids start again at kFirstButton.
  for (HWND child : bandWindows_) DestroyWindow(child);
  bandWindows_.clear();
  buttons_.clear();
  bandHeight_ = 0;
  // Without a band, the tree and list take the whole client area.
  if (!band_) {
    Layout();
    return;
  }
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  const auto make = [&](const wchar_t* type, const std::u16string& text, DWORD style, int x, int y,
                        int width, int height, UINT id) {
    HWND child =
        CreateWindowExW(0, type, Wide(text), WS_CHILD | WS_VISIBLE | style, x, y, width, height,
                        window_.Get(), reinterpret_cast<HMENU>(UINT_PTR{id}), instance, nullptr);
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font_.Get()), FALSE);
    bandWindows_.push_back(child);
    return child;
  };
  for (const auto& row : band_->Rows()) {
    // A row with groups of their own is a ribbon tab, with large buttons.
    const bool ribbon =
        row.groups.size() > 1 || (!row.groups.empty() && !row.groups[0].label.empty());
    const int rowHeight = ribbon ? kRibbonRow : kToolbarRow;
    make(L"STATIC", row.label, SS_LEFT, 4, bandHeight_ + 8, kRowLabelWidth - 8, 20, 0);
    int x = kRowLabelWidth;
    for (const auto& group : row.groups) {
      const int groupX = x;
      x += ribbon ? 8 : 0;
      for (const auto& button : group.buttons) {
        const int width =
            std::max(ribbon ? 72 : 60, static_cast<int>(button.label.size()) * 7 + 16);
        // buttons_ grows right after this, so id minus kFirstButton is the button's position in
        // it.
        const UINT id = kFirstButton + static_cast<UINT>(buttons_.size());
        HWND child = make(L"BUTTON", button.label, BS_OWNERDRAW, x, bandHeight_ + (ribbon ? 18 : 4),
                          width, ribbon ? kLargeButtonHeight : kButtonHeight, id);
        EnableWindow(child, button.enabled);
        buttons_.push_back(button);
        x += width + 4;
      }
      if (ribbon) {
        x += 4;
        // The box spans from the group's start to 4 pixels past its last button; the next group
        // starts 6 pixels further on.
        make(L"BUTTON", group.label, BS_GROUPBOX, groupX, bandHeight_ + 2, x - groupX,
             rowHeight - 4, 0);
        x += 6;
      }
    }
    // The running height places the next row and pushes the tree and list down.
    bandHeight_ += rowHeight;
  }
  Layout();
  InvalidateRect(window_.Get(), nullptr, TRUE);
}

void ExplorerWindow::Layout() {
  RECT client{};
  GetClientRect(window_.Get(), &client);
  // Clamped to zero when the window is shorter than the band.
  const int height = std::max(0, static_cast<int>(client.bottom) - bandHeight_);
  MoveWindow(tree_, 0, bandHeight_, kTreeWidth, height, TRUE);
  MoveWindow(list_, kTreeWidth, bandHeight_,
             std::max(0, static_cast<int>(client.right) - kTreeWidth), height, TRUE);
}

void ExplorerWindow::Refresh() {
  // Set while the controls are changed here, so Notify does not pass the window's own changes back
  // to the explorer.
  refreshing_ = true;
  const auto folder = explorer_->CurrentFolder();
  SetWindowTextW(window_.Get(), Wide(explorer_->Caption()));
  // The tree's entry of the current folder.
  for (size_t i = 0; i < folders_.size(); ++i) {
    // Folders are matched by EntryID, not by object.
    if (!folder || folders_[i]->EntryID() != folder->EntryID()) continue;
    HTREEITEM item = TreeView_GetRoot(tree_);
    // Walk every entry to find the one whose lParam is i.
    std::vector<HTREEITEM> pending{item};
    while (!pending.empty()) {
      HTREEITEM at = pending.back();
      pending.pop_back();
      if (!at) continue;
      TVITEMW entry{};
      entry.mask = TVIF_PARAM;
      entry.hItem = at;
      TreeView_GetItem(tree_, &entry);
      if (static_cast<size_t>(entry.lParam) == i) {
        TreeView_SelectItem(tree_, at);
        break;
      }
      pending.push_back(TreeView_GetNextSibling(tree_, at));
      pending.push_back(TreeView_GetChild(tree_, at));
    }
    // Only the first matching folder is looked for; if none matches, the tree selection stays as
    // it was.
    break;
  }
  // The list is rebuilt, so that each row's index equals the item's position in items_.
  SendMessageW(list_, LVM_DELETEALLITEMS, 0, 0);
  items_.clear();
  if (folder) {
    const auto items = folder->GetItems();
    for (int32_t i = 1; i <= items->Count(); ++i) items_.push_back(items->Item(i));
  }
  const auto selection = explorer_->GetSelection();
  std::vector<std::u16string> selected;
  for (int32_t i = 1; i <= selection->Count(); ++i)
    selected.push_back(selection->Item(i)->EntryID());
  for (size_t i = 0; i < items_.size(); ++i) {
    const std::u16string subject = items_[i]->Subject();
    LVITEMW entry{};
    entry.mask = LVIF_TEXT;
    entry.iItem = static_cast<int>(i);
    entry.pszText = const_cast<wchar_t*>(Wide(subject));
    SendMessageW(list_, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&entry));
    if (std::find(selected.begin(), selected.end(), items_[i]->EntryID()) != selected.end()) {
      // This raises LVN_ITEMCHANGED, which Notify ignores while refreshing_ is set.
      ListView_SetItemState(list_, static_cast<int>(i), LVIS_SELECTED, LVIS_SELECTED);
    }
  }
  refreshing_ = false;
}

void ExplorerWindow::Rebuild() {
  // Posted: the add-in that changed a bar is still inside its call.
  if (rebuildPosted_ || !window_) return;
  // If posting fails, the flag stays false and the next Rebuild tries again.
  rebuildPosted_ = PostMessageW(window_.Get(), kRebuild, 0, 0) != FALSE;
}

bool ExplorerWindow::Press(const std::u16string& name) {
  // Matching ignores ASCII case, so "SEND" presses a button captioned "Send".
  const std::u16string wanted = AsciiLowerCase(name);
  const auto matches = [&](const std::vector<std::u16string>& names) {
    return std::any_of(names.begin(), names.end(), [&](const std::u16string& one) {
      // Empty names never match, so an empty tag or tooltip cannot be pressed by an empty name.
      return !one.empty() && AsciiLowerCase(one) == wanted;
    });
  };
  // A copy: pressing may draw the band anew.
  const auto buttons = buttons_;
  for (const auto& button : buttons) {
    // The first enabled matching button wins; the menu is searched only if no band button matched.
    if (matches(button.names) && button.enabled && button.press) {
      button.press();
      return true;
    }
  }
  const auto entries = menuEntries_;
  for (const auto& entry : entries) {
    // Enabled is checked inside PressControl, so a disabled matching entry still counts as found.
    if (matches(NamesOf(*entry))) {
      PressControl(explorer_->Bars(), entry, actions_);
      return true;
    }
  }
  return false;
}

void ExplorerWindow::Activate() {
  SetForegroundWindow(window_.Get());
  SetActiveWindow(window_.Get());
}

void ExplorerWindow::Command(UINT id) {
  // The unsigned subtraction runs only after the lower bound check. Ids past the current lists are
  // ignored.
  if (id >= kFirstMenuEntry && id - kFirstMenuEntry < menuEntries_.size()) {
    const auto entry = menuEntries_[id - kFirstMenuEntry];
    PressControl(explorer_->Bars(), entry, actions_);
  } else if (id >= kFirstButton && id - kFirstButton < buttons_.size()) {
    // The press is copied first, since pressing may rebuild the band and clear buttons_.
    const auto press = buttons_[id - kFirstButton].press;
    if (press) press();
  }
}

void ExplorerWindow::Notify(const NMHDR& header) {
  // Notifications raised while Refresh changes the controls are ignored.
  if (refreshing_) return;
  if (header.hwndFrom == tree_ && header.code == TVN_SELCHANGEDW) {
    const auto& change = reinterpret_cast<const NMTREEVIEWW&>(header);
    const auto index = static_cast<size_t>(change.itemNew.lParam);
    // SwitchFolder may not switch; Refresh then reselects the folder the explorer still shows.
    if (index < folders_.size()) explorer_->SwitchFolder(folders_[index]);
    // Switched or cancelled, the window shows what the explorer shows.
    Refresh();
  } else if (header.hwndFrom == list_ && header.code == LVN_ITEMCHANGED) {
    TakeSelection();
  }
}

void ExplorerWindow::TakeSelection() {
  std::vector<std::shared_ptr<outlook::Item>> chosen;
  int at = -1;
  // Starting from -1 finds the first selected row; the loop ends when -1 comes back.
  while ((at = ListView_GetNextItem(list_, at, LVNI_SELECTED)) >= 0) {
    if (static_cast<size_t>(at) < items_.size()) chosen.push_back(items_[static_cast<size_t>(at)]);
  }
  // An empty selection is passed on too.
  explorer_->Select(std::move(chosen));
}

void ExplorerWindow::DrawButton(const DRAWITEMSTRUCT& item) {
  // Labels and group boxes have id 0 and fall outside the button range.
  if (item.CtlID < kFirstButton || item.CtlID - kFirstButton >= buttons_.size()) return;
  const BandButton& button = buttons_[item.CtlID - kFirstButton];
  RECT area = item.rcItem;
  UINT state = DFCS_BUTTONPUSH;
  if (item.itemState & ODS_SELECTED) state |= DFCS_PUSHED;
  if (item.itemState & ODS_DISABLED) state |= DFCS_INACTIVE;
  DrawFrameControl(item.hDC, &area, DFC_BUTTON, state);
  // Ribbon buttons (60 pixels high) are large; toolbar buttons (26) are not.
  const bool large = area.bottom - area.top > kButtonHeight;
  const Selected font(item.hDC, font_.Get());
  SetBkMode(item.hDC, TRANSPARENT);
  SetTextColor(item.hDC, GetSysColor(button.enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
  if (button.picture) {
    // For example, on a 72-pixel-wide ribbon button the picture is 32 pixels, 20 from the left and
    // 4 from the top. The label area then starts 42 pixels down.
    const int size = large ? 32 : 16;
    const int x = large ? (area.left + area.right - size) / 2 : area.left + 4;
    const int y = large ? area.top + 4 : (area.top + area.bottom - size) / 2;
    DrawPicture(item.hDC, button.picture.Get(), x, y, size);
    if (large) {
      area.top += size + 6;
    } else {
      area.left += size + 6;
    }
  }
  const std::u16string label = WithoutAccelerators(button.label);
  // Below a large button's picture, the label sits at the top of the space left; otherwise it is
  // centred vertically.
  DrawTextW(item.hDC, Wide(label), -1, &area,
            DT_SINGLELINE | DT_CENTER | (large && button.picture ? DT_TOP : DT_VCENTER));
}

}  // namespace mirelo::outlook_host
