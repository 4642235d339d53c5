#pragma once

#include <optional>
#include <ostream>

#include "cli/stream_user_interface.h"
#include "engine/export/export_filter.h"
#include "engine/export/export_options.h"

namespace mirelo::cli {

// The export wizard answered from the command line: the first page gives the
// options of the flags, the filter page (shown only when a filter flag was given)
// the filter record; progress is a bar on the error stream when that is a terminal;
// the finish page's numbers are kept for the command to print.
class ExportCommandInterface : public ExportUserInterface {
 public:
  ExportCommandInterface(std::ostream& err, ExportOptions options,
                         std::optional<ExportFilter> filter, bool progressBar);

  void ShowMessage(std::u16string_view text, std::u16string_view title, MessageKind kind) override;
  int ShowExportPage(const std::shared_ptr<outlook::Application>& application,
                     const platform::RegistryKey& settings, ExportOptions& options) override;
  int ShowExportFilterPage(const std::shared_ptr<outlook::Application>& application,
                           const platform::RegistryKey& settings, ExportFilter& filter) override;
  std::unique_ptr<ProgressWindow> ShowProgress(int templateId) override;
  void ShowExportFinish(const std::shared_ptr<outlook::Application>& application,
                        const platform::RegistryKey& settings,
                        const ExportSummary& summary) override;

  const std::optional<ExportSummary>& Summary() const { return summary_; }

 private:
  std::ostream& err_;
  StreamUserInterface messages_;
  ExportOptions options_;
  std::optional<ExportFilter> filter_;
  bool progressBar_;
  std::optional<ExportSummary> summary_;
};

}  // namespace mirelo::cli
