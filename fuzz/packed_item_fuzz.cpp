// libFuzzer target: arbitrary bytes as an item's packed properties and recipients.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/packed_item_walk.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string fault = mirelo::fuzz::PackedItemWalkFault(
      std::string_view(reinterpret_cast<const char*>(data), size));
  if (!fault.empty()) {
    std::fprintf(stderr, "packed item walk broken: %s\n", fault.c_str());
    std::abort();
  }
  return 0;
}
