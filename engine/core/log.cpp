#include "engine/core/log.h"

#include <cstdarg>
#include <cstdio>
#include <string>
#include <utility>

#include "engine/core/lib_tavrin.h"

namespace mirelo {
namespace {

// Formats at full length first, then cuts, so that nothing depends on a buffer size.
// The cut never splits a UTF-8 sequence: a broken last character would make the
// whole record unreadable to some log viewers.
std::string FormatRecord(const char* format, va_list arguments) {
  va_list measure;
  va_copy(measure, arguments);
  const int length = std::vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  if (length <= 0) return {};
  std::string text(static_cast<size_t>(length) + 1, '\0');
  std::vsnprintf(text.data(), text.size(), format, arguments);
  text.resize(static_cast<size_t>(length));
  if (text.size() > kLogTextLimit) {
    size_t cut = kLogTextLimit;
    // Step back over continuation bytes to the lead byte of the cut character, and
    // drop that character when it does not fit whole.
    size_t lead = cut;
    while (lead > 0 && (static_cast<unsigned char>(text[lead]) & 0xC0) == 0x80) --lead;
    if (lead < cut) cut = lead;
    text.resize(cut);
  }
  return text;
}

ScopedLogEcho::Echo& CurrentEcho() {
  static ScopedLogEcho::Echo echo;
  return echo;
}

int Send(const char* source, int32_t code, int level, int detail, const char* format,
         va_list arguments) {
  const std::string text = FormatRecord(format, arguments);
  if (const auto& echo = CurrentEcho()) echo(level, source, text);
  return LibTavrin().LogMsg(text.c_str(), code, source, level, detail);
}

}  // namespace

int LogError(const char* source, int32_t code, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  const int result = Send(source, code, kLevelError, kDetailNormal, format, arguments);
  va_end(arguments);
  return result;
}

int LogWarning(const char* source, int32_t code, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  const int result = Send(source, code, kLevelWarning, kDetailNormal, format, arguments);
  va_end(arguments);
  return result;
}

int LogInfo(int detail, const char* source, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  const int result = Send(source, 0, kLevelInfo, detail, format, arguments);
  va_end(arguments);
  return result;
}

ScopedLogEcho::ScopedLogEcho(Echo echo) : previous_(std::move(CurrentEcho())) {
  CurrentEcho() = std::move(echo);
}

ScopedLogEcho::~ScopedLogEcho() { CurrentEcho() = std::move(previous_); }

void LogAssert(bool condition, const char* source, int line) {
  if (!condition) LogError(source, 0, "ASSERT failed in line %d", line);
}

}  // namespace mirelo
