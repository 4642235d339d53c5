#pragma once

#include <cstdint>

namespace mirelo {

// The export engine. Its run state arrives with the export driver.
class CvCalExport {
 public:
  // Outlook's major version (9 = Outlook 2000 ... 14 = Outlook 2010); the engine
  // object overwrites it with the version of the running Outlook.
  int32_t OutlookVersion = 9;
};

}  // namespace mirelo
