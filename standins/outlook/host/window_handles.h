#pragma once

#include <windows.h>

#include "platform/unique_handle.h"

namespace mirelo::outlook_host {

// The owners of the host's window handles: each gives its handle back exactly once.
struct WindowTraits {
  using Type = HWND;
  static Type Empty() noexcept { return nullptr; }
  static void Close(Type window) noexcept { DestroyWindow(window); }
};
using UniqueWindow = platform::UniqueHandle<WindowTraits>;

struct MenuTraits {
  using Type = HMENU;
  static Type Empty() noexcept { return nullptr; }
  static void Close(Type menu) noexcept { DestroyMenu(menu); }
};
using UniqueMenu = platform::UniqueHandle<MenuTraits>;

struct GdiObjectTraits {
  using Type = HGDIOBJ;
  static Type Empty() noexcept { return nullptr; }
  static void Close(Type object) noexcept { DeleteObject(object); }
};
using UniqueGdiObject = platform::UniqueHandle<GdiObjectTraits>;

struct MemoryDcTraits {
  using Type = HDC;
  static Type Empty() noexcept { return nullptr; }
  static void Close(Type dc) noexcept { DeleteDC(dc); }
};
using UniqueMemoryDc = platform::UniqueHandle<MemoryDcTraits>;

// A window's device context from GetDC, released to its window.
class WindowDc {
 public:
  explicit WindowDc(HWND window) : window_(window), dc_(GetDC(window)) {}
  ~WindowDc() {
    if (dc_) ReleaseDC(window_, dc_);
  }
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;
  HDC Get() const { return dc_; }

 private:
  HWND window_;
  HDC dc_;
};

// An object selected into a device context until the end of the scope.
class Selected {
 public:
  Selected(HDC dc, HGDIOBJ object) : dc_(dc), old_(SelectObject(dc, object)) {}
  ~Selected() { SelectObject(dc_, old_); }
  Selected(const Selected&) = delete;
  Selected& operator=(const Selected&) = delete;

 private:
  HDC dc_;
  HGDIOBJ old_;
};

}  // namespace mirelo::outlook_host
