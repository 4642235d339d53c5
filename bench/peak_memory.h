#pragma once

// The peak resident memory the benchmarks report (Linux: VmHWM, reset through
// clear_refs), so that each phase shows its own peak.

#include <cstdlib>
#include <fstream>
#include <string>

namespace mirelo::bench {

// Peak resident set of this process in KiB since the last reset; -1 when unknown.
inline long PeakKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  return -1;
}

inline void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

}  // namespace mirelo::bench
