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

// What to do with an event whose item is in the folder already.
inline constexpr int32_t kConflictDuplicate = 0;
inline constexpr int32_t kConflictReplace = 1;
inline constexpr int32_t kConflictLeave = 2;

// What the first import page hands over, and what a run is given.
struct ImportOptions {
  std::vector<std::u16string> paths;        // the chosen files and folders, in order
  std::shared_ptr<outlook::Folder> folder;  // the calendar the items go to
  int32_t conflictMode = kConflictDuplicate;
  // The zone of dates that name none, or a zone the file does not define.
  TimeZoneRule defaultZone;
  std::u16string defaultZoneName;
};

}  // namespace mirelo
