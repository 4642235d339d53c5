#include <algorithm>
#include <iostream>
#include <string>

#include "platform/message_box.h"
#include "platform/utf.h"

namespace platform {

void ShowMessageBox(std::u16string_view text, std::u16string_view title, MessageBoxIcon) {
  // One line a message, so that a log reader or a test sees each message whole.
  std::string line = ToUtf8(title) + ": " + ToUtf8(text);
  std::replace_if(
      line.begin(), line.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
  std::cerr << line << std::endl;
}

}  // namespace platform
