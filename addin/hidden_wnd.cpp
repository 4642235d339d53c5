#include "addin/hidden_wnd.h"

#include "engine/core/log.h"
#include "platform/win32/com_module.h"

namespace mirelo::addin {
namespace {

HINSTANCE Instance() {
  // Inside a test program the code is linked into the program itself.
  const HINSTANCE module = platform::ComModule::Handle();
  return module ? module : GetModuleHandleW(nullptr);
}

}  // namespace

HWND CHiddenWnd::Create(IHiddenWndNotify* notify) {
  if (!notify) LogError("CHiddenWnd::Create", 0, "pNotify is NULL");
  notify_ = notify;
  if (window_) return window_;
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = &CHiddenWnd::WindowProc;
  windowClass.hInstance = Instance();
  windowClass.lpszClassName = kName;
  if (!RegisterClassExW(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
    LogError("CHiddenWnd::Create", static_cast<int32_t>(GetLastError()), "RegisterClassEx");
    return nullptr;
  }
  window_ = CreateWindowExW(0, kName, kName, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                            CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, Instance(), this);
  if (!window_) {
    LogError("CHiddenWnd::Create", static_cast<int32_t>(GetLastError()), "CreateWindowEx");
  }
  return window_;
}

void CHiddenWnd::Destroy() noexcept {
  if (!window_ || !DestroyWindow(window_)) return;
  window_ = nullptr;
  // The class points at this DLL's window procedure: a DLL loaded again, elsewhere,
  // must register its own rather than find a stale one.
  UnregisterClassW(kName, Instance());
}

LRESULT CALLBACK CHiddenWnd::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    return 0;
  }
  if (message == WM_NCDESTROY) SetWindowLongPtrW(window, GWLP_USERDATA, 0);
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace mirelo::addin
