#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace mirelo {

// The numbers and files of an export run, as its finish page shows them.
struct ExportSummary {
  int32_t selected = 0;  // exported + failed + skipped
  int32_t exported = 0;
  int32_t failed = 0;
  int32_t skipped = 0;
  std::u16string directory;
  std::vector<std::filesystem::path> files;  // the files written
};

}  // namespace mirelo
