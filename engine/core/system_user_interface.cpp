/*
 * Maps a message kind to the platform's icon and passes the text, the title and that icon to the
 * platform's message box.
 */
#include "engine/core/system_user_interface.h"

#include "platform/message_box.h"

namespace mirelo {

void SystemUserInterface::ShowMessage(std::u16string_view text, std::u16string_view title,
                                      MessageKind kind) {
  // The information icon stays for any kind value outside the three cases.
  platform::MessageBoxIcon icon = platform::MessageBoxIcon::kInformation;
  switch (kind) {
    case MessageKind::kInformation: icon = platform::MessageBoxIcon::kInformation; break;
    case MessageKind::kWarning: icon = platform::MessageBoxIcon::kWarning; break;
    case MessageKind::kError: icon = platform::MessageBoxIcon::kError; break;
  }
  platform::ShowMessageBox(text, title, icon);
}

}  // namespace mirelo
