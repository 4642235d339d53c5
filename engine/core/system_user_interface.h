#pragma once

#include "engine/core/user_interface.h"

namespace mirelo {

// The user interface of the system itself: message boxes on Windows (one line on
// standard error natively), through the platform's message-box service.
class SystemUserInterface : public UserInterface {
 public:
  void ShowMessage(std::u16string_view text, std::u16string_view title, MessageKind kind) override;
};

}  // namespace mirelo
