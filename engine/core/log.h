#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace mirelo {

// Log levels and details as the support library receives them.
inline constexpr int kLevelInfo = 1;
inline constexpr int kLevelWarning = 2;
inline constexpr int kLevelError = 3;
inline constexpr int kDetailNormal = 1;

// The most text one record carries; longer messages are cut.
inline constexpr int kLogTextLimit = 511;

#if defined(__GNUC__)
#define MIRELO_PRINTF(format_index, first_arg) \
  __attribute__((format(printf, format_index, first_arg)))
#else
#define MIRELO_PRINTF(format_index, first_arg)
#endif

// Sources have the form "Class::Method", a bare class or a bare function name.
// Each returns what the library returned (-200 when it is missing); callers go on
// either way.
int LogError(const char* source, int32_t code, const char* format, ...) MIRELO_PRINTF(3, 4);
int LogWarning(const char* source, int32_t code, const char* format, ...) MIRELO_PRINTF(3, 4);
int LogInfo(int detail, const char* source, const char* format, ...) MIRELO_PRINTF(3, 4);
void LogAssert(bool condition, const char* source, int line);

// Sees every record besides the support library, for as long as it lives: the tool
// shows the problems of a run on its terminal in the log's own words. One at a time.
class ScopedLogEcho {
 public:
  using Echo = std::function<void(int level, const char* source, std::string_view text)>;
  explicit ScopedLogEcho(Echo echo);
  ~ScopedLogEcho();
  ScopedLogEcho(const ScopedLogEcho&) = delete;
  ScopedLogEcho& operator=(const ScopedLogEcho&) = delete;

 private:
  Echo previous_;
};

}  // namespace mirelo
