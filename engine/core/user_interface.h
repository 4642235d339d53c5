#pragma once

#include <string_view>

namespace mirelo {

enum class MessageKind { kInformation, kWarning, kError };

// What the engines show the user goes through this seam: the add-in shows real
// windows, the mirelo tool writes to its terminal, tests record. The wizard pages,
// the progress dialog and the finish page join it as the engines arrive.
class UserInterface {
 public:
  virtual ~UserInterface() = default;

  // A message box with an OK button; returns when the user has seen it.
  virtual void ShowMessage(std::u16string_view text, std::u16string_view title,
                           MessageKind kind) = 0;
};

}  // namespace mirelo
