#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/path_text.h"

namespace mirelo {

// The numbers and files of an export run, as its finish page shows them.
struct ExportSummary {
  int32_t selected = 0;  // exported + failed + skipped
  int32_t exported = 0;
  int32_t failed = 0;
  int32_t skipped = 0;
  std::u16string directory;
  // The files written, by their names in `directory`: a run of many thousand files
  // keeps one short text for each, not a path of parts.
  std::vector<std::u16string> fileNames;

  // The path of the `index`th file written.
  std::filesystem::path FilePath(size_t index) const {
    return platform::PathFromText(directory) / platform::PathFromText(fileNames.at(index));
  }
};

}  // namespace mirelo
