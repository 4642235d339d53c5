#pragma once

#include <windows.h>
#include <oaidl.h>

#include <string>

#include "platform/win32/bstr.h"

namespace platform {

// The record IDispatch::Invoke fills when it fails with DISP_E_EXCEPTION. Its
// strings belong to the caller and go with it.
class ExceptionInfo {
 public:
  ExceptionInfo() = default;
  ~ExceptionInfo() {
    SysFreeString(info_.bstrSource);
    SysFreeString(info_.bstrDescription);
    SysFreeString(info_.bstrHelpFile);
  }
  ExceptionInfo(const ExceptionInfo&) = delete;
  ExceptionInfo& operator=(const ExceptionInfo&) = delete;

  EXCEPINFO* Put() { return &info_; }

  // The failure the server reports: its SCODE, else its error code as an interface
  // HRESULT, else `status`, what Invoke returned.
  HRESULT Status(HRESULT status) {
    FillIn();
    HRESULT reported = info_.scode;
    if (reported == S_OK && info_.wCode != 0) reported = MAKE_HRESULT(1, FACILITY_ITF, info_.wCode);
    return reported == S_OK ? status : reported;
  }
  // Empty when the server gave none.
  std::u16string Description() {
    FillIn();
    return Bstr::TextOf(info_.bstrDescription);
  }

 private:
  // Some servers fill the record only when asked to.
  void FillIn() {
    if (!info_.pfnDeferredFillIn) return;
    const auto fill = info_.pfnDeferredFillIn;
    info_.pfnDeferredFillIn = nullptr;
    fill(&info_);
  }

  EXCEPINFO info_{};
};

}  // namespace platform
