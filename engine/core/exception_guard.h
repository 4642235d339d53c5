#pragma once

#include <type_traits>
#include <utility>

#include "engine/core/outlook/com_error.h"

namespace mirelo {

// The one place where an exception stops. COM methods, window procedures and thread
// procedures must never let one through to their caller (Outlook, Windows and the C
// runtime know nothing of C++ exceptions), and the engines' per-item blocks must
// count an item as failed and go on with the next.
//
// Each guard runs `body` and returns what it returns. When it throws, the exception
// is logged as an error of `source` ("Class::Method"):
//   ComError        "_com_error(<description>), file(<file>)", its status the code
//   anything else   "CATCHED EXCEPTION! file(<file>)"
// and the guard returns its failure value instead. `file` names the source file of
// the boundary; the MIRELO_GUARDED macros pass the caller's own.

void LogGuardedComError(const char* source, const char* file,
                        const outlook::ComError& error) noexcept;
void LogGuardedException(const char* source, const char* file) noexcept;

// Returns `failure` when `body` throws (-1 for an engine operation, FALSE for a
// dialog procedure, ...).
template <typename Body, typename Result = std::invoke_result_t<Body&>>
Result CallGuarded(const char* source, const char* file, std::type_identity_t<Result> failure,
                   Body&& body) noexcept {
  try {
    return std::forward<Body>(body)();
  } catch (const outlook::ComError& error) {
    LogGuardedComError(source, file, error);
  } catch (...) {
    LogGuardedException(source, file);
  }
  return failure;
}

// For a boundary without a result (a notification, a thread's loop).
template <typename Body>
void CallGuarded(const char* source, const char* file, Body&& body) noexcept {
  try {
    std::forward<Body>(body)();
  } catch (const outlook::ComError& error) {
    LogGuardedComError(source, file, error);
  } catch (...) {
    LogGuardedException(source, file);
  }
}

// For a COM method, whose `body` returns an HRESULT. A ComError gives its own
// failure status back, as the failing call gave it to us; anything else E_FAIL.
template <typename Body>
outlook::HResult CallGuardedCom(const char* source, const char* file, Body&& body) noexcept {
  try {
    return std::forward<Body>(body)();
  } catch (const outlook::ComError& error) {
    LogGuardedComError(source, file, error);
    // A ComError that carries a success status must not tell the caller all went well.
    return error.Status() < 0 ? error.Status() : outlook::kEFail;
  } catch (...) {
    LogGuardedException(source, file);
  }
  return outlook::kEFail;
}

// The last component of a source path: records name "vcal_export.cpp" wherever the
// tree was built.
constexpr const char* SourceFileName(const char* path) noexcept {
  const char* name = path;
  for (const char* at = path; *at; ++at)
    if (*at == '/' || *at == '\\') name = at + 1;
  return name;
}

// The body is the last argument, so that commas inside it need no parentheses.
#define MIRELO_GUARDED(source, failure, ...) \
  ::mirelo::CallGuarded(source, ::mirelo::SourceFileName(__FILE__), failure, __VA_ARGS__)
#define MIRELO_GUARDED_VOID(source, ...) \
  ::mirelo::CallGuarded(source, ::mirelo::SourceFileName(__FILE__), __VA_ARGS__)
#define MIRELO_GUARDED_COM(source, ...) \
  ::mirelo::CallGuardedCom(source, ::mirelo::SourceFileName(__FILE__), __VA_ARGS__)

}  // namespace mirelo
