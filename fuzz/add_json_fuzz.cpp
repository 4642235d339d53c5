// libFuzzer target: arbitrary bytes as the JSON of `mirelo add`, and what is accepted
// taken round through list, add, the occurrences and the export.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz/add_json_round_trip.h"

namespace {

std::filesystem::path WorkDir() {
  static const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("mirelo-fuzz-" + std::to_string(getpid()));
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // A zone with daylight time, so that skipped and repeated hours are reached; the log
  // of every run in one file of the work folder's parent, never the user's.
  setenv("TZ", "Europe/Berlin", 1);
  const auto log =
      std::filesystem::temp_directory_path() / ("mirelo-fuzz-" + std::to_string(getpid()) + ".log");
  setenv("MIRELO_LOG", log.c_str(), 1);
  setenv("MIRELO_LOG_MAX_BYTES", "1048576", 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string fault = mirelo::fuzz::AddJsonRoundTripFault(
      std::string_view(reinterpret_cast<const char*>(data), size), WorkDir());
  if (!fault.empty()) {
    std::fprintf(stderr, "round trip broken: %s\n", fault.c_str());
    std::abort();
  }
  return 0;
}
