#pragma once

#include <memory>

#include "engine/core/item_filter.h"
#include "engine/core/page_result.h"
#include "engine/core/user_interface.h"
#include "engine/import/import_options.h"
#include "engine/import/import_summary.h"

namespace platform {
class RegistryKey;
}

namespace mirelo {

namespace outlook {
class Application;
}

// The pages of the import wizard and its finish page, around a run.
class ImportWizard : public RunInterface {
 public:
  // Page 1: fills `options` (it arrives with the values of the previous visit, the
  // folder chosen before among them) and returns PageResult::kOk or PageResult::kCancel;
  // `goToFilter` says whether the filter page follows.
  virtual PageResult ShowImportPage(const std::shared_ptr<outlook::Application>& application,
                                    const platform::RegistryKey& settings, ImportOptions& options,
                                    bool& goToFilter) = 0;
  // The filter page: fills `filter` whatever it returns; PageResult::kOk, PageResult::kBack or
  // PageResult::kCancel.
  virtual PageResult ShowImportFilterPage(const std::shared_ptr<outlook::Application>& application,
                                          const platform::RegistryKey& settings,
                                          ExportFilter& filter) = 0;
  // Returns when the user has closed the page.
  virtual void ShowImportFinish(const platform::RegistryKey& settings,
                                const ImportSummary& summary) = 0;
};

}  // namespace mirelo
