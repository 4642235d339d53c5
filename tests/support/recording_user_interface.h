#pragma once

#include <string>
#include <vector>

#include "engine/core/user_interface.h"

namespace mirelo::test {

// Keeps every message the code under test shows, in order, instead of showing it.
class RecordingUserInterface : public UserInterface {
 public:
  struct Message {
    std::u16string text, title;
    MessageKind kind;
  };

  void ShowMessage(std::u16string_view text, std::u16string_view title, MessageKind kind) override {
    messages.push_back({std::u16string(text), std::u16string(title), kind});
  }

  std::vector<Message> messages;
};

}  // namespace mirelo::test
