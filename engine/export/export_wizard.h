#pragma once

#include <memory>

#include "engine/core/item_filter.h"
#include "engine/core/page_result.h"
#include "engine/core/user_interface.h"
#include "engine/export/export_options.h"
#include "engine/export/export_summary.h"

namespace platform {
class RegistryKey;
}

namespace mirelo {

namespace outlook {
class Application;
}

// The pages of the export wizard and its finish page, around a run.
class ExportWizard : public RunInterface {
 public:
  // Page 1: fills `options` (it arrives with the values of the previous visit) and
  // returns PageResult::kOk or PageResult::kCancel; `goToFilter` says whether it was left with Next
  // (the filter page follows) rather than Export All. The page stores its own
  // settings under `settings`.
  virtual PageResult ShowExportPage(const std::shared_ptr<outlook::Application>& application,
                                    const platform::RegistryKey& settings, ExportOptions& options,
                                    bool& goToFilter) = 0;
  // The filter page: fills `filter` whatever it returns; PageResult::kOk, PageResult::kBack or
  // PageResult::kCancel.
  virtual PageResult ShowExportFilterPage(const std::shared_ptr<outlook::Application>& application,
                                          const platform::RegistryKey& settings,
                                          ExportFilter& filter) = 0;
  // Returns when the user has closed the page.
  virtual void ShowExportFinish(const std::shared_ptr<outlook::Application>& application,
                                const platform::RegistryKey& settings,
                                const ExportSummary& summary) = 0;
};

}  // namespace mirelo
