#pragma once

// A small dialog built in memory, so that the tests need no resource compiler: a
// static text, a push button, a check box, an edit box and OK, each with an English
// placeholder caption as the templates carry them.
#include <windows.h>

#include <string>
#include <vector>

namespace mirelo::test {

inline constexpr int kStaticId = 100;
inline constexpr int kButtonId = 101;
inline constexpr int kCheckId = 102;
inline constexpr int kEditId = 103;
inline constexpr int kMissingId = 199;

class TestDialog {
 public:
  // With a parent, the dialog is a child window inside it, as a page of a wizard.
  explicit TestDialog(HWND parent = nullptr) {
    Template(parent ? WS_CHILD | WS_VISIBLE | DS_SETFONT | DS_CONTROL
                    : WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | DS_SETFONT | DS_MODALFRAME);
    window_ = CreateDialogIndirectParamW(GetModuleHandleW(nullptr),
                                         reinterpret_cast<const DLGTEMPLATE*>(bytes_.data()),
                                         parent, &Procedure, 0);
  }
  ~TestDialog() {
    if (window_) DestroyWindow(window_);
  }
  TestDialog(const TestDialog&) = delete;
  TestDialog& operator=(const TestDialog&) = delete;

  HWND window() const { return window_; }
  HWND Item(int id) const { return GetDlgItem(window_, id); }

  // A control's rectangle in the dialog's client coordinates.
  RECT ClientRect(int id) const {
    RECT rect{};
    GetWindowRect(Item(id), &rect);
    MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
  }

  static std::wstring Text(HWND window) {
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(
        static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
  }

  // Lets the dialog paint everything that is waiting.
  void Pump() const {
    for (int round = 0; round < 20; ++round) {
      MSG message;
      while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (!IsDialogMessageW(window_, &message)) {
          TranslateMessage(&message);
          DispatchMessageW(&message);
        }
      }
      Sleep(25);
    }
  }

 private:
  static INT_PTR CALLBACK Procedure(HWND, UINT message, WPARAM, LPARAM) {
    return message == WM_INITDIALOG ? TRUE : FALSE;
  }

  void Word(WORD value) { bytes_.push_back(value); }
  void Text16(const wchar_t* text) {
    for (; *text; ++text) Word(static_cast<WORD>(*text));
    Word(0);
  }
  void Align() {
    if (bytes_.size() % 2) Word(0);  // items start on a DWORD boundary
  }
  void Dword(DWORD value) {
    Word(LOWORD(value));
    Word(HIWORD(value));
  }
  void Item(DWORD style, short x, short y, short cx, short cy, WORD id, WORD cls,
            const wchar_t* text) {
    Align();
    Dword(style | WS_CHILD | WS_VISIBLE);
    Dword(0);
    Word(static_cast<WORD>(x));
    Word(static_cast<WORD>(y));
    Word(static_cast<WORD>(cx));
    Word(static_cast<WORD>(cy));
    Word(id);
    Word(0xFFFF);
    Word(cls);
    Text16(text);
    Word(0);  // no creation data
  }

  void Template(DWORD style) {
    Dword(style);
    Dword(0);
    Word(5);  // items
    Word(20);
    Word(20);
    Word(240);
    Word(110);
    Word(0);  // no menu
    Word(0);  // the dialog class
    Text16(L"Placeholder caption");
    Word(8);
    Text16(L"MS Shell Dlg");
    Item(SS_LEFT, 10, 10, 220, 24, kStaticId, 0x0082, L"Static placeholder");
    Item(BS_PUSHBUTTON | WS_TABSTOP, 10, 40, 100, 14, kButtonId, 0x0080, L"Button placeholder");
    Item(BS_AUTOCHECKBOX | BS_MULTILINE | WS_TABSTOP, 120, 40, 110, 14, kCheckId, 0x0080,
         L"Check placeholder");
    Item(ES_LEFT | WS_BORDER | WS_TABSTOP, 10, 62, 220, 14, kEditId, 0x0081, L"Edit placeholder");
    Item(BS_DEFPUSHBUTTON | WS_TABSTOP, 180, 88, 50, 14, IDOK, 0x0080, L"OK");
  }

  std::vector<WORD> bytes_;
  HWND window_ = nullptr;
};

}  // namespace mirelo::test
