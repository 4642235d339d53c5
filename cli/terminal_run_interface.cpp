#include "cli/terminal_run_interface.h"

#include <algorithm>
#include <string>

namespace mirelo::cli {
namespace {

// "[#####.....]  512/1024" redrawn in place; drawn again only when a character of
// the bar or the count changes, so that a large run costs no time in output.
// A terminal has no buttons: nobody asks to stop or for help.
class TerminalProgress : public RunProgress {
 public:
  TerminalProgress(std::ostream& err, bool visible, int32_t total)
      : err_(err), visible_(visible), total_(total) {
    Draw();
  }
  ~TerminalProgress() override {
    if (drawn_) err_ << '\n' << std::flush;
  }

  void AddItems(int32_t count) override {
    total_ += count;
    Draw();
  }
  void ItemDone() override {
    ++position_;
    Draw();
  }
  bool StopRequested() override { return false; }

 private:
  static constexpr int kWidth = 40;

  void Draw() {
    if (!visible_ || total_ <= 0) return;
    const int32_t shown = std::min(position_, total_);
    const int filled = static_cast<int>(static_cast<int64_t>(shown) * kWidth / total_);
    // Redraw at each whole percent, and at the end.
    const int32_t percent = static_cast<int32_t>(static_cast<int64_t>(shown) * 100 / total_);
    if (drawn_ && percent == lastPercent_ && shown != total_) return;
    lastPercent_ = percent;
    err_ << '\r' << '[' << std::string(static_cast<size_t>(filled), '#')
         << std::string(static_cast<size_t>(kWidth - filled), '.') << "] " << shown << '/' << total_
         << std::flush;
    drawn_ = true;
  }

  std::ostream& err_;
  bool visible_;
  bool drawn_ = false;
  int32_t total_;
  int32_t position_ = 0;
  int32_t lastPercent_ = -1;
};

}  // namespace

TerminalRunInterface::TerminalRunInterface(std::ostream& err, bool progressBar)
    : err_(err), messages_(err), progressBar_(progressBar) {}

void TerminalRunInterface::ShowMessage(std::u16string_view text, std::u16string_view title,
                                       MessageKind kind) {
  messages_.ShowMessage(text, title, kind);
}

void TerminalRunInterface::ShowItemFailure(std::u16string_view cause) {
  messages_.ShowMessage(cause, {}, MessageKind::kError);
}

std::unique_ptr<RunProgress> TerminalRunInterface::StartRun(RunKind, int32_t items) {
  return std::make_unique<TerminalProgress>(err_, progressBar_, items);
}

}  // namespace mirelo::cli
