#pragma once

#include <windows.h>

namespace mirelo::addin {

// The thread's locale set for the owner's lifetime and restored after: registration
// runs under the system's default locale, whatever the user's, so that what it
// writes does not depend on who runs regsvr32.
class ThreadLocaleScope {
 public:
  explicit ThreadLocaleScope(LCID locale) noexcept : previous_(GetThreadLocale()) {
    SetThreadLocale(locale);
  }
  ~ThreadLocaleScope() { SetThreadLocale(previous_); }
  ThreadLocaleScope(const ThreadLocaleScope&) = delete;
  ThreadLocaleScope& operator=(const ThreadLocaleScope&) = delete;

 private:
  LCID previous_;
};

}  // namespace mirelo::addin
