#include "engine/core/stopwatch.h"

#include "engine/core/log.h"
#include "platform/counter.h"

namespace mirelo {

Stopwatch::Stopwatch() : frequency_(platform::CounterFrequency().value_or(0)) {}

void Stopwatch::Start() { start_ = platform::CounterNow(); }

int64_t Stopwatch::ElapsedMilliseconds() const {
  if (frequency_ == 0) return 0;
  // Whole seconds and the rest apart, so that a fast counter cannot overflow the product.
  const int64_t ticks = stop_ - start_;
  return ticks / frequency_ * 1000 + ticks % frequency_ * 1000 / frequency_;
}

void Stopwatch::Report(int detail, const char* source, const char* label) {
  stop_ = platform::CounterNow();
  if (frequency_ == 0) {
    LogInfo(detail, source, "Timing:not available");
    return;
  }
  LogInfo(detail, source, "Timing(%s):%d ms", label, static_cast<int>(ElapsedMilliseconds()));
}

}  // namespace mirelo
