#pragma once

#include <windows.h>

#include <deque>
#include <string>

namespace mirelo::outlook_host {

// What a script does in the dialogs the add-ins open: the text typed into a
// control, and the button that answers. The steps wait until a dialog of this
// thread is up; a dialog once answered takes no more steps. A timer looks for the
// dialog, so that the steps are taken inside the dialog's own modal loop.
class DialogAnswers {
 public:
  DialogAnswers();
  ~DialogAnswers();
  DialogAnswers(const DialogAnswers&) = delete;
  DialogAnswers& operator=(const DialogAnswers&) = delete;

  void Type(int control, std::u16string text);
  void Answer(int button);
  bool Pending() const { return !steps_.empty(); }

 private:
  struct Step {
    int control;
    bool answer;  // a button to press, else text to type
    std::u16string text;
  };
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD);
  void TakeSteps();

  std::deque<Step> steps_;
  UINT_PTR timer_ = 0;
  HWND answered_ = nullptr;
};

}  // namespace mirelo::outlook_host
