// libFuzzer target: arbitrary bytes as the add-in's registration script.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/registry_script_walk.h"

// Runs the registration-script walk on each input and aborts on the first broken promise.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string fault = mirelo::fuzz::RegistryScriptWalkFault(
      std::string_view(reinterpret_cast<const char*>(data), size));
  if (!fault.empty()) {
    std::fprintf(stderr, "registration script walk broken: %s\n", fault.c_str());
    // The abort makes libFuzzer keep this input as a crash.
    std::abort();
  }
  return 0;
}
