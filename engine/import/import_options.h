#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/time_zone_rule.h"

namespace mirelo {

namespace outlook {
class Folder;
}

// What to do with an event whose item is in the folder already. The numbers are
// those the settings store.
enum class ConflictMode : int32_t {
  kDuplicate = 0,  // store it all the same
  kReplace = 1,    // store it, then delete the item that was there
  kLeave = 2,      // keep the item that is there and skip the event
};

// What the first import page hands over, and what a run is given.
struct ImportOptions {
  std::vector<std::u16string> paths;        // the chosen files and folders, in order
  std::shared_ptr<outlook::Folder> folder;  // the calendar the items go to
  ConflictMode conflictMode = ConflictMode::kDuplicate;
  // The zone of dates that name none, or a zone the file does not define.
  TimeZoneRule defaultZone;
  std::u16string defaultZoneName;
};

}  // namespace mirelo
