// Runs under tools/xvfb-session and tools/wine-run: shows that they give a Windows
// program a display of its own, so that the dialogs' tests can rely on it.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

LRESULT CALLBACK PlainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

TEST(Window, ATopLevelWindowShowsAndCloses) {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = PlainWindowProc;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = L"MireloTrivialWindow";
  ASSERT_NE(RegisterClassW(&windowClass), 0);

  HWND window = CreateWindowExW(0, L"MireloTrivialWindow", L"Mirelo", WS_OVERLAPPEDWINDOW, 10, 10,
                                200, 100, nullptr, nullptr, windowClass.hInstance, nullptr);
  ASSERT_NE(window, nullptr) << GetLastError();
  ShowWindow(window, SW_SHOW);
  UpdateWindow(window);
  EXPECT_TRUE(IsWindowVisible(window));

  PostMessageW(window, WM_CLOSE, 0, 0);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  EXPECT_FALSE(IsWindow(window));
}

INT_PTR CALLBACK TimedDialogProc(HWND dialog, UINT message, WPARAM, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: SetTimer(dialog, 1, 50, nullptr); return TRUE;
    case WM_TIMER:
      KillTimer(dialog, 1);
      EndDialog(dialog, 42);
      return TRUE;
  }
  return FALSE;
}

// A modal dialog from an in-memory template: without a display DialogBoxIndirectParam
// fails with error 1400 instead of running.
TEST(Window, AModalDialogRunsAndEndsWithItsResult) {
  std::vector<WORD> buffer(64, 0);
  auto* dialogTemplate = reinterpret_cast<DLGTEMPLATE*>(buffer.data());
  dialogTemplate->style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  dialogTemplate->cdit = 0;
  dialogTemplate->cx = 100;
  dialogTemplate->cy = 50;
  // Menu, class and title follow the fixed part as empty WORD strings.
  const INT_PTR result = DialogBoxIndirectParamW(GetModuleHandleW(nullptr), dialogTemplate, nullptr,
                                                 TimedDialogProc, 0);
  EXPECT_EQ(result, 42) << GetLastError();
}

}  // namespace
