// Runs under Xvfb: the message box is a real window, found and answered by a second
// thread as a user would.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "platform/message_box.h"

namespace {

std::wstring WindowText(HWND window) {
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  const int length = GetWindowTextW(window, text.data(), static_cast<int>(text.size()));
  text.resize(static_cast<size_t>(length));
  return text;
}

TEST(PlatformMessageBox, ShowsTextAndTitleAndReturnsWhenClosed) {
  const wchar_t* title = L"Mirelo message box test";
  std::atomic<bool> found{false};
  std::wstring shownText;
  std::thread user([&] {
    for (int attempt = 0; attempt < 200 && !found; ++attempt) {
      if (HWND box = FindWindowW(L"#32770", title)) {
        // The message is the box's static control with the id 0xFFFF.
        shownText = WindowText(GetDlgItem(box, 0xFFFF));
        found = true;
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        return;
      }
      Sleep(50);
    }
  });
  platform::ShowMessageBox(u"Only UTF-8 is offered.", u"Mirelo message box test",
                           platform::MessageBoxIcon::kWarning);
  user.join();
  EXPECT_TRUE(found);
  EXPECT_EQ(shownText, L"Only UTF-8 is offered.");
}

}  // namespace
