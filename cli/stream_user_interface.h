#pragma once

#include <ostream>

#include "engine/core/user_interface.h"

namespace mirelo::cli {

// The tool's user interface: what the add-in shows in a message box is one line on
// the tool's error stream, "mirelo: warning: text".
class StreamUserInterface : public UserInterface {
 public:
  explicit StreamUserInterface(std::ostream& err) : err_(err) {}
  void ShowMessage(std::u16string_view text, std::u16string_view title, MessageKind kind) override;

 private:
  std::ostream& err_;
};

}  // namespace mirelo::cli
