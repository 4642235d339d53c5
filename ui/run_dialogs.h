#pragma once

#include "engine/core/user_interface.h"

namespace mirelo {

// What the Windows user interface shows for a run of an engine: the progress
// dialog's template, the key of its text, and the help topic its Help button opens.
struct RunDialog {
  int progressTemplate;
  const char* progressText;
  const char* helpTopic;
};

constexpr RunDialog RunDialogOf(RunKind kind) {
  return kind == RunKind::kExport
             ? RunDialog{239, "IDS_PROGR_EXPORT", "Export_Calendar_Events_to_Files_with_Mirelo.htm"}
             : RunDialog{245, "IDS_PROGR_IMPORT", "import_cal.htm"};
}

}  // namespace mirelo
