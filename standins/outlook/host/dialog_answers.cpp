/*
 * Queues a script's typing and button presses for the next dialog box of this thread and plays
 * them from a thread timer. The timer's callback reaches the object through `current`, so only one
 * instance works at a time. Steps run in order until the first answer, which posts a click and
 * leaves any later steps for a later dialog.
 */
#include "standins/outlook/host/dialog_answers.h"

namespace mirelo::outlook_host {
namespace {

constexpr UINT kLookEvery = 100;  // milliseconds

// The timer procedure knows no object: the host's one set of answers.
DialogAnswers* current = nullptr;

BOOL CALLBACK FirstDialog(HWND window, LPARAM context) {
  wchar_t type[16] = {};
  GetClassNameW(window, type, 16);
  // Only visible standard dialog boxes (class "#32770") count, and the first one found ends the
  // enumeration.
  if (!IsWindowVisible(window) || std::wstring(type) != L"#32770") return TRUE;
  *reinterpret_cast<HWND*>(context) = window;
  return FALSE;
}

}  // namespace

DialogAnswers::DialogAnswers() {
  current = this;
  // A timer with no window ticks in whatever message loop of this thread dispatches it, a modal
  // dialog's included.
  timer_ = SetTimer(nullptr, 0, kLookEvery, &Tick);
}

DialogAnswers::~DialogAnswers() {
  if (timer_) KillTimer(nullptr, timer_);
  current = nullptr;
}

void DialogAnswers::Type(int control, std::u16string text) {
  steps_.push_back({control, false, std::move(text)});
}

void DialogAnswers::Answer(int button) { steps_.push_back({button, true, {}}); }

void CALLBACK DialogAnswers::Tick(HWND, UINT, UINT_PTR, DWORD) {
  if (current) current->TakeSteps();
}

void DialogAnswers::TakeSteps() {
  if (steps_.empty()) return;
  HWND dialog = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), &FirstDialog, reinterpret_cast<LPARAM>(&dialog));
  // The dialog just answered may still be up while its click is handled. Skipping it keeps the
  // remaining steps for the next dialog.
  if (!dialog || dialog == answered_) return;
  while (!steps_.empty()) {
    const Step step = steps_.front();
    steps_.pop_front();
    if (!step.answer) {
      SetDlgItemTextW(dialog, step.control, reinterpret_cast<const wchar_t*>(step.text.c_str()));
      continue;
    }
    // Remembered before posting, so later ticks leave this dialog alone.
    answered_ = dialog;
    // As a click: the dialog's own procedure decides what the button does.
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(step.control, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, step.control)));
    return;
  }
}

}  // namespace mirelo::outlook_host
