#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace mirelo {

namespace outlook {
class Folder;
}

// Calendar versions, as options, settings and engine calls carry them.
inline constexpr int32_t kVCalendar10 = 10;
inline constexpr int32_t kICalendar20 = 20;

// What the first export page hands over.
struct ExportOptions {
  std::shared_ptr<outlook::Folder> folder;  // the Outlook folder to export
  std::u16string directory;                 // the Windows folder the files go to
  bool selectedOnly = false;                // the explorer's selection instead of the folder
  bool oneFile = true;
  bool overwrite = false;
  int32_t version = kICalendar20;  // kVCalendar10 or kICalendar20
  std::u16string encoding;         // a list name of the supported encodings
  bool goToFilter = false;         // left with Next: the filter page follows
};

}  // namespace mirelo
