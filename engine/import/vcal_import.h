#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/item_filter.h"
#include "engine/import/calendar_parser.h"
#include "engine/import/import_options.h"
#include "engine/import/import_summary.h"
#include "engine/import/import_wizard.h"

namespace platform {
class RegistryKey;
}

namespace mirelo {

class LumoCharConverter;

namespace outlook {
class Application;
class MapiUtils;
class RedemptionFactory;
}  // namespace outlook

// The import engine: `Run` imports with given options (an ImportRun does the work);
// `Execute` is the import wizard around it.
class CvCalImport {
 public:
  CvCalImport();
  ~CvCalImport();
  CvCalImport(const CvCalImport&) = delete;
  CvCalImport& operator=(const CvCalImport&) = delete;

  // Creates the Redemption objects (a failed creation leaves a null object) and takes
  // the process's character-set converter.
  void Connect(outlook::RedemptionFactory& redemption, LumoCharConverter& converter);
  // Only the converter, for a run that stores nothing (a dry run).
  void SetConverter(LumoCharConverter& converter) { converter_ = &converter; }

  // The whole import: wizard, run, finish page. 0 after a completed or cancelled
  // import, -1 when no calendar file was found or the progress window cannot be had.
  int Execute(const std::shared_ptr<outlook::Application>& application,
              const platform::RegistryKey& settings, ImportWizard& ui);

  // One run (ImportRun): every event of the options' files, through `filter` when
  // there is one, into the options' folder, or into `dryRun` instead when one is given.
  // Nothing (after a message) when no calendar file was found or the progress window
  // cannot be had.
  std::optional<ImportSummary> Run(const ImportOptions& options,
                                   const std::optional<ExportFilter>& filter, RunInterface& ui,
                                   ParsedEventSink* dryRun = nullptr);

  // The calendar files of the chosen files and folders: a folder gives its .ics and
  // .vcs files, a file is taken whatever its name.
  static std::vector<std::filesystem::path> GatherFiles(const std::vector<std::u16string>& paths);

 private:
  std::shared_ptr<outlook::MapiUtils> mapiUtils_;
  LumoCharConverter* converter_ = nullptr;
};

}  // namespace mirelo
