/*
 * Shows a blocking OK message box with an information, warning or error icon; it has no owner
 * window, is task-modal and is brought to the foreground.
 */
#include <windows.h>

#include <string>

#include "platform/message_box.h"
#include "platform/utf.h"

namespace platform {

void ShowMessageBox(std::u16string_view text, std::u16string_view title, MessageBoxIcon icon) {
  // Task-modal with no owner disables the calling thread's top-level windows until the box closes.
  UINT style = MB_OK | MB_TASKMODAL | MB_SETFOREGROUND;
  switch (icon) {
    case MessageBoxIcon::kInformation: style |= MB_ICONINFORMATION; break;
    case MessageBoxIcon::kWarning: style |= MB_ICONWARNING; break;
    case MessageBoxIcon::kError: style |= MB_ICONERROR; break;
  }
  // The views need not end in a terminator; the copies do.
  const std::u16string shownText(text);
  const std::u16string shownTitle(title);
  MessageBoxW(nullptr, AsWide(shownText), AsWide(shownTitle), style);
}

}  // namespace platform
