#pragma once

#include <windows.h>

#include "addin/hidden_wnd_notify.h"

namespace mirelo::addin {

// The command window through which the launcher reaches the add-in: a hidden
// top-level window whose class and title are both "Tavrin.Mirelo.HiddenWnd", so that
// FindWindow finds it. This is its shell: it is created, found and destroyed; the
// commands it answers come later.
class CHiddenWnd {
 public:
  static constexpr const wchar_t* kName = L"Tavrin.Mirelo.HiddenWnd";

  CHiddenWnd() = default;
  ~CHiddenWnd() { Destroy(); }
  CHiddenWnd(const CHiddenWnd&) = delete;
  CHiddenWnd& operator=(const CHiddenWnd&) = delete;

  // Creates the window once; a window that exists is returned as it is. Null, logged,
  // when the system refuses.
  HWND Create(IHiddenWndNotify* notify);
  // The handle is cleared only once DestroyWindow succeeded.
  void Destroy() noexcept;

  HWND Handle() const noexcept { return window_; }
  IHiddenWndNotify* Notify() const noexcept { return notify_; }

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  HWND window_ = nullptr;
  IHiddenWndNotify* notify_ = nullptr;
};

}  // namespace mirelo::addin
