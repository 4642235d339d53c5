#pragma once

#include <cstdint>

namespace mirelo {

// Measures a span of work and reports it in the log at the given detail.
class Stopwatch {
 public:
  Stopwatch();
  void Start();
  // Logs "Timing(<label>):<n> ms", or "Timing:not available" without a counter.
  void Report(int detail, const char* source, const char* label);
  // The milliseconds between Start and the last Report (0 without a counter).
  int64_t ElapsedMilliseconds() const;

 private:
  int64_t frequency_ = 0;
  int64_t start_ = 0;
  int64_t stop_ = 0;
};

}  // namespace mirelo
