#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/calendar_version.h"

namespace mirelo {

namespace outlook {
class Folder;
}

// What the first export page hands over, and what a run is given.
struct ExportOptions {
  std::shared_ptr<outlook::Folder> folder;  // the Outlook folder to export
  std::u16string directory;                 // the Windows folder the files go to
  // The explorer's selection instead of the folder: the wizard's answer, which
  // Execute turns into the selection it hands to Run.
  bool selectedOnly = false;
  bool oneFile = true;
  bool overwrite = false;
  CalendarVersion version = CalendarVersion::kICalendar20;
  std::u16string encoding;  // a list name of the supported encodings
};

}  // namespace mirelo
