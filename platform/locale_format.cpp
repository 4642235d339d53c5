/*
 * Keeps a process-wide date and time format that, while it is set, replaces the system's answer.
 * The format and its mutex are function-local statics, built on first use, so calls made during
 * static initialization still find them.
 */
#include "platform/locale_format.h"

#include <mutex>

namespace platform {
namespace {

std::mutex& OverrideMutex() {
  static std::mutex mutex;
  return mutex;
}

std::optional<DateTimeFormat>& Override() {
  static std::optional<DateTimeFormat> format;
  return format;
}

}  // namespace

DateTimeFormat UserDateTimeFormat() {
  {
    // The override is copied while the lock is held; the system is then asked outside the lock.
    std::lock_guard lock(OverrideMutex());
    if (Override()) return *Override();
  }
  return SystemDateTimeFormat();
}

void OverrideUserDateTimeFormat(std::optional<DateTimeFormat> format) {
  std::lock_guard lock(OverrideMutex());
  // nullopt clears the override.
  Override() = std::move(format);
}

}  // namespace platform
