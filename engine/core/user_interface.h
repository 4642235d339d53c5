#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

namespace mirelo {

enum class MessageKind { kInformation, kWarning, kError };

// What the engines show the user goes through this seam: the add-in shows real
// windows, the mirelo tool writes to its terminal, tests record.
class UserInterface {
 public:
  virtual ~UserInterface() = default;

  // A message box with an OK button; returns when the user has seen it.
  virtual void ShowMessage(std::u16string_view text, std::u16string_view title,
                           MessageKind kind) = 0;
};

// Results of wizard pages.
inline constexpr int kPageOk = 1;
inline constexpr int kPageCancel = 2;
inline constexpr int kPageBack = 282;

// The progress window of a run. The driver polls the two flags between items.
class ProgressWindow {
 public:
  virtual ~ProgressWindow() = default;
  virtual void SetName(std::u16string_view text) = 0;
  virtual void SetRange(int32_t total) = 0;
  virtual void AddRange(int32_t count) = 0;
  virtual void Step() = 0;
  virtual void SetPos(int32_t position) = 0;
  virtual bool IsCancelled() = 0;
  // Whether the user asked for help since the last call.
  virtual bool TakeHelpRequest() = 0;
  virtual void Close() = 0;
};

// What an engine's run shows while it works, whoever chose its options: messages
// and the progress window.
class RunInterface : public UserInterface {
 public:
  // `templateId` names the engine's progress dialog. Null when the window cannot be
  // created.
  virtual std::unique_ptr<ProgressWindow> ShowProgress(int templateId) = 0;
  // Why items failed, each cause once a run (it is in the log as well). The tool
  // prints it; a window has nowhere to put it but a box per cause, so by default it
  // is left to the log.
  virtual void ShowItemFailure(std::u16string_view cause) { (void)cause; }
  // A warning with the buttons OK and Cancel: true for OK. Where nobody can answer,
  // the message is shown and the run goes on.
  virtual bool AskToContinue(std::u16string_view text, std::u16string_view title) {
    ShowMessage(text, title, MessageKind::kWarning);
    return true;
  }
};

}  // namespace mirelo
