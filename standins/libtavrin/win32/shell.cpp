/*
 * Windows versions of the shell calls: a blocking information box owned by the thread's active
 * window, and the help page opened by the handler the system has registered for it.
 */
#include <windows.h>
#include <shellapi.h>

#include "platform/utf.h"
#include "standins/libtavrin/shell.h"

namespace libtavrin {

void ShowAboutBox(const std::string& title, const std::string& text) {
  const auto wideTitle = platform::FromUtf8(title);
  const auto wideText = platform::FromUtf8(text);
  MessageBoxW(GetActiveWindow(), platform::AsWide(wideText), platform::AsWide(wideTitle),
              MB_OK | MB_ICONINFORMATION);
}

bool OpenHelpPage(const std::filesystem::path& page) {
  const auto result = reinterpret_cast<INT_PTR>(
      ShellExecuteW(nullptr, L"open", page.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  // ShellExecuteW signals success with a value above 32; smaller values are error codes.
  return result > 32;
}

}  // namespace libtavrin
