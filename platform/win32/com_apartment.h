#pragma once

#include <windows.h>
#include <objbase.h>

namespace platform {

// COM on this thread for the owner's lifetime. CoUninitialize is called only when
// CoInitializeEx succeeded (S_FALSE included: COM counts every successful call), so
// a thread that was already in another apartment is left as it was.
class ComApartment {
 public:
  explicit ComApartment(DWORD model = COINIT_APARTMENTTHREADED) noexcept
      : status_(CoInitializeEx(nullptr, model)) {}
  ~ComApartment() {
    if (SUCCEEDED(status_)) CoUninitialize();
  }
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;

  HRESULT Status() const noexcept { return status_; }

 private:
  HRESULT status_;
};

}  // namespace platform
