#include "engine/core/exception_guard.h"

#include "engine/core/log.h"
#include "platform/utf.h"

namespace mirelo {

// Logging must not throw out of a guard: converting the description can run out of
// memory, and then a record without it is all there is to write.
void LogGuardedComError(const char* source, const char* file,
                        const outlook::ComError& error) noexcept {
  try {
    LogError(source, error.Status(), "_com_error(%s), file(%s)",
             platform::ToUtf8(error.Description()).c_str(), file);
  } catch (...) {
    LogGuardedException(source, file);
  }
}

void LogGuardedException(const char* source, const char* file) noexcept {
  try {
    LogError(source, 0, "CATCHED EXCEPTION! file(%s)", file);
  } catch (...) {
    // Nowhere left to report to.
  }
}

}  // namespace mirelo
