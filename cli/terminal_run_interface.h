#pragma once

#include <ostream>

#include "cli/stream_user_interface.h"
#include "engine/core/user_interface.h"

namespace mirelo::cli {

// What a run of the tool shows: messages as lines on the error stream, progress as a
// bar there when it is a terminal (nothing otherwise).
class TerminalRunInterface : public RunInterface {
 public:
  TerminalRunInterface(std::ostream& err, bool progressBar);

  void ShowMessage(std::u16string_view text, std::u16string_view title, MessageKind kind) override;
  std::unique_ptr<RunProgress> StartRun(RunKind kind, int32_t items) override;
  void ShowItemFailure(std::u16string_view cause) override;

 private:
  std::ostream& err_;
  StreamUserInterface messages_;
  bool progressBar_;
};

}  // namespace mirelo::cli
