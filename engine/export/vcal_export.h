#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/core/item_filter.h"
#include "engine/core/user_interface.h"
#include "engine/export/export_options.h"
#include "engine/export/export_summary.h"
#include "engine/export/export_wizard.h"

namespace platform {
class RegistryKey;
}

namespace mirelo {

class LumoCharConverter;

namespace outlook {
class Application;
class MapiUtils;
class RedemptionFactory;
class SafeAppointmentItem;
class Selection;
}  // namespace outlook

// The export engine: `Run` exports with given options (an ExportRun does the work);
// `Execute` is the export wizard around it.
class CvCalExport {
 public:
  // Outlook's major version (9 = Outlook 2000 ... 14 = Outlook 2010); the engine
  // object overwrites it with the version of the running Outlook.
  int32_t OutlookVersion = 9;

  CvCalExport();
  ~CvCalExport();
  CvCalExport(const CvCalExport&) = delete;
  CvCalExport& operator=(const CvCalExport&) = delete;

  // Creates the Redemption objects (a failed creation leaves a null object, and each
  // item that needs it fails) and takes the process's character-set converter.
  void Connect(outlook::RedemptionFactory& redemption, LumoCharConverter& converter);

  // The whole export: wizard, run, finish page. 0 after a completed or cancelled
  // export, -1 when the selection or the progress window cannot be had.
  int Execute(const std::shared_ptr<outlook::Application>& application,
              const platform::RegistryKey& settings, ExportWizard& ui);

  // One run: the items of `selection`, or of the options' folder when it is null,
  // through `filter` when there is one, into files as the options say. Returns the
  // run's summary; nothing (logged) when the items or the progress window cannot be
  // had.
  std::optional<ExportSummary> Run(const ExportOptions& options,
                                   const std::optional<ExportFilter>& filter,
                                   const std::shared_ptr<outlook::Selection>& selection,
                                   RunInterface& ui);

 private:
  std::shared_ptr<outlook::SafeAppointmentItem> safeItem_;
  std::shared_ptr<outlook::MapiUtils> mapiUtils_;
  LumoCharConverter* converter_ = nullptr;
};

}  // namespace mirelo
