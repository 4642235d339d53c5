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

// Which engine runs: the user interface picks what it shows for it (the Windows one
// its dialog and help topic).
enum class RunKind { kExport, kImport };

// What a run tells while it goes through its items, and what it asks: the user
// interface shows the progress its own way. Ends with the object.
class RunProgress {
 public:
  virtual ~RunProgress() = default;
  // More items than the run started with (a list of dates without a rule becomes an
  // item a date).
  virtual void AddItems(int32_t count) = 0;
  // One more item is done.
  virtual void ItemDone() = 0;
  // Asked between items, on the run's thread: whether the user asked to stop. A
  // request for help that came in since the last call is answered here too, where
  // the run's thread is free to show it.
  virtual bool StopRequested() = 0;
};

// What an engine's run shows while it works, whoever chose its options: messages
// and its progress.
class RunInterface : public UserInterface {
 public:
  // A run of `kind` starts with `items` items. Null when its progress cannot be
  // shown (the run does not start).
  virtual std::unique_ptr<RunProgress> StartRun(RunKind kind, int32_t items) = 0;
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
