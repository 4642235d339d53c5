#pragma once

#include <cstdint>

namespace mirelo {

// Where each event of an import landed.
struct ImportCounts {
  int32_t imported = 0;  // stored (in a dry run: accepted)
  int32_t skipped = 0;   // left out by the filter or the conflict mode, or not reached
  int32_t failed = 0;    // could not be read or created
};

}  // namespace mirelo
