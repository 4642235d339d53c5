#pragma once

#include <windows.h>
#include <objbase.h>

#include <cstdio>
#include <functional>
#include <string>

#include "engine/core/outlook/com_error.h"
#include "platform/utf.h"

namespace mirelo::test {

// The test's thread in a single-threaded apartment, as Outlook's add-ins run.
class ComApartment {
 public:
  explicit ComApartment(DWORD model = COINIT_APARTMENTTHREADED) { CoInitializeEx(nullptr, model); }
  ~ComApartment() { CoUninitialize(); }
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;
};

// How `call` failed, "80070057 The text", to compare whole: status and description.
inline std::string FailureOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const outlook::ComError& error) {
    char status[16];
    std::snprintf(status, sizeof status, "%08X", static_cast<unsigned>(error.Status()));
    return std::string(status) + " " + platform::ToUtf8(error.Description());
  }
  return "no failure";
}

}  // namespace mirelo::test
