/*
 * Shows each message as one line on the error stream, labelled by its kind.
 */
#include "cli/stream_user_interface.h"

#include <algorithm>
#include <string>

#include "platform/utf.h"

namespace mirelo::cli {

void StreamUserInterface::ShowMessage(std::u16string_view text, std::u16string_view,
                                      MessageKind kind) {
  // The title names the program, which the prefix already does.
  const char* label = kind == MessageKind::kError     ? "error"
                      : kind == MessageKind::kWarning ? "warning"
                                                      : "note";
  std::string line = platform::ToUtf8(text);
  // Line breaks become spaces so that every message stays on one line; "a\r\nb" becomes "a  b".
  std::replace_if(
      line.begin(), line.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
  err_ << "mirelo: " << label << ": " << line << '\n';
}

}  // namespace mirelo::cli
