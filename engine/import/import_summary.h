#pragma once

#include <cstdint>
#include <memory>

#include "engine/import/import_counts.h"

namespace mirelo {

namespace outlook {
class Folder;
}

// The numbers of an import run, as its finish page shows them.
struct ImportSummary {
  int32_t files = 0;       // calendar files found
  int32_t total = 0;       // events counted in them before the run
  int32_t unreadable = 0;  // files that could not be opened (the user was told)
  ImportCounts counts;
  std::shared_ptr<outlook::Folder> folder;

  // What the finish page calls the total: every event that landed somewhere.
  int32_t Processed() const { return counts.imported + counts.skipped + counts.failed; }
};

}  // namespace mirelo
