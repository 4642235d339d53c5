/*
 * Reads and sets process environment variables through the wide API, converting names and values
 * from and to UTF-8. Each SetEnvironmentValue call also bumps an atomic counter, which
 * EnvironmentChanges reports.
 */
#include <windows.h>

#include <atomic>

#include "platform/environment.h"
#include "platform/utf.h"

namespace platform {
namespace {

std::atomic<uint64_t> changes{0};

}  // namespace

std::optional<std::string> EnvironmentValue(const std::string& name) {
  const auto wideName = FromUtf8(name);
  for (DWORD size = 256;;) {
    std::wstring value(size, L'\0');
    // Cleared first because a variable set to an empty string also returns zero; only
    // ERROR_ENVVAR_NOT_FOUND means the variable is absent.
    SetLastError(ERROR_SUCCESS);
    const DWORD length = GetEnvironmentVariableW(AsWide(wideName), value.data(), size);
    if (length == 0 && GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
    // A length below the buffer size is the character count without the terminator. Otherwise it
    // is the size needed: a 300-character value gives 301 with a 256 buffer, and the loop retries
    // with 301.
    if (length < size) return ToUtf8(FromWide(value.data(), length));
    size = length;  // the size asked for, terminator included
  }
}

void SetEnvironmentValue(const std::string& name, const std::optional<std::string>& value) {
  const auto wideName = FromUtf8(name);
  if (value) {
    const auto wideValue = FromUtf8(*value);
    SetEnvironmentVariableW(AsWide(wideName), AsWide(wideValue));
  } else {
    // A null value removes the variable.
    SetEnvironmentVariableW(AsWide(wideName), nullptr);
  }
  ++changes;
}

uint64_t EnvironmentChanges() { return changes; }

}  // namespace platform
