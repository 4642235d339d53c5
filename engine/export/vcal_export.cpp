/*
 * Runs an export from Outlook into calendar files. Connect must come first: it keeps the
 * Redemption objects and the converter that each ExportRun needs. Execute walks the user through
 * the wizard pages, gathers options, an optional filter and, when asked, the explorer's selection,
 * then calls Run and shows the finish page. Run itself hands everything to a new ExportRun.
 */
#include "engine/export/vcal_export.h"

#include "engine/core/exception_guard.h"
#include "engine/core/log.h"
#include "engine/core/outlook/application.h"
#include "engine/core/outlook/explorer.h"
#include "engine/core/outlook/redemption_factory.h"
#include "engine/core/outlook/selection.h"
#include "engine/export/export_run.h"

namespace mirelo {

CvCalExport::CvCalExport() = default;
CvCalExport::~CvCalExport() = default;

void CvCalExport::Connect(outlook::RedemptionFactory& redemption, LumoCharConverter& converter) {
  safeItem_ = redemption.CreateSafeAppointmentItem();
  mapiUtils_ = redemption.CreateMapiUtils();
  converter_ = &converter;
}

// A cancel on any page returns 0 without exporting; -1 comes only from a missing converter, a
// missing selection or a failed Run.
int CvCalExport::Execute(const std::shared_ptr<outlook::Application>& application,
                         const platform::RegistryKey& settings, ExportWizard& ui) {
  constexpr char kSource[] = "CvCalExport::Execute";
  // Checked before the first page: the user must not fill in a wizard for nothing.
  if (!converter_) {
    LogError(kSource, 0, "no character-set converter");
    return -1;
  }
  ExportOptions options;
  ExportFilter filter;
  bool filterEnabled = false;
  // Back on the filter page returns to the first page with the options as they are.
  while (true) {
    bool goToFilter = false;
    if (ui.ShowExportPage(application, settings, options, goToFilter) != PageResult::kOk) return 0;
    if (!goToFilter) break;
    const PageResult filterPage = ui.ShowExportFilterPage(application, settings, filter);
    if (filterPage == PageResult::kBack) continue;
    if (filterPage != PageResult::kOk) return 0;
    filterEnabled = true;
    break;
  }
  std::shared_ptr<outlook::Selection> selection;
  if (options.selectedOnly) {
    // A missing application or explorer, or a failure caught by the guard, leaves the selection
    // null and ends the export.
    selection = MIRELO_GUARDED(kSource, nullptr, [&]() -> std::shared_ptr<outlook::Selection> {
      const auto explorer = application ? application->ActiveExplorer() : nullptr;
      return explorer ? explorer->GetSelection() : nullptr;
    });
    if (!selection) {
      LogError(kSource, 0, "no selection");
      return -1;
    }
  }
  // The filter is passed only when its page was completed, so filter values set on a page left
  // with Back are ignored.
  const auto summary =
      Run(options, filterEnabled ? std::optional(filter) : std::nullopt, selection, ui);
  if (!summary) return -1;
  ui.ShowExportFinish(application, settings, *summary);
  return 0;
}

std::optional<ExportSummary> CvCalExport::Run(const ExportOptions& options,
                                              const std::optional<ExportFilter>& filter,
                                              const std::shared_ptr<outlook::Selection>& selection,
                                              RunInterface& ui) {
  if (!converter_) {
    LogError("CvCalExport::Run", 0, "no character-set converter");
    return std::nullopt;
  }
  // The Redemption objects may be null when their creation in Connect failed; they are passed on
  // as they are.
  return ExportRun(options, filter, selection, ui, *converter_, safeItem_, mapiUtils_).Run();
}

}  // namespace mirelo
