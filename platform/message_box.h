#pragma once

#include <string_view>

namespace platform {

enum class MessageBoxIcon { kInformation, kWarning, kError };

// Shows a modal message box with an OK button and returns when the user has closed
// it. The box is modal for the calling thread's windows, so that inside Outlook it
// stays in front of the explorer. The native build has no desktop: there the message
// is one line on standard error, "title: text".
void ShowMessageBox(std::u16string_view text, std::u16string_view title, MessageBoxIcon icon);

}  // namespace platform
