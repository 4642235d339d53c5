#pragma once

#include <memory>

#include "engine/core/user_interface.h"
#include "engine/export/export_filter_record.h"
#include "engine/import/import_options.h"
#include "engine/import/import_summary.h"

namespace platform {
class RegistryKey;
}

namespace mirelo {

namespace outlook {
class Application;
}

// The import's progress dialog.
inline constexpr int kProgressImportTemplate = 245;

// The pages of the import wizard and its finish page, around a run.
class ImportWizard : public RunInterface {
 public:
  // Page 1: fills `options` (it arrives with the values of the previous visit, the
  // folder chosen before among them) and returns kPageOk or kPageCancel;
  // `goToFilter` says whether the filter page follows.
  virtual int ShowImportPage(const std::shared_ptr<outlook::Application>& application,
                             const platform::RegistryKey& settings, ImportOptions& options,
                             bool& goToFilter) = 0;
  // The filter page: fills `filter` whatever it returns; kPageOk, kPageBack or
  // kPageCancel.
  virtual int ShowImportFilterPage(const std::shared_ptr<outlook::Application>& application,
                                   const platform::RegistryKey& settings, ExportFilter& filter) = 0;
  // Returns when the user has closed the page.
  virtual void ShowImportFinish(const platform::RegistryKey& settings,
                                const ImportSummary& summary) = 0;
};

}  // namespace mirelo
