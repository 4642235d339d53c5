#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/user_interface.h"
#include "engine/export/export_wizard.h"
#include "engine/import/import_wizard.h"

namespace mirelo::test {

// A run's user interface played by a script, for tests and benchmarks: every
// message and window is recorded instead of shown; the progress window counts its
// steps and reports a cancel once `cancelAfterSteps` steps were made.
template <class Interface>
class Scripted : public Interface {
 public:
  void ShowMessage(std::u16string_view text, std::u16string_view, MessageKind) override {
    messages.emplace_back(text);
  }
  std::unique_ptr<RunProgress> StartRun(RunKind kind, int32_t items) override {
    shown.push_back(std::string(kind == RunKind::kExport ? "export" : "import") + " of " +
                    std::to_string(items));
    if (progressFails) return nullptr;
    return std::make_unique<Progress>(*this);
  }
  bool AskToContinue(std::u16string_view text, std::u16string_view) override {
    messages.emplace_back(text);
    if (continueAnswers.empty()) return true;
    const bool answer = continueAnswers.front();
    continueAnswers.erase(continueAnswers.begin());
    return answer;
  }

  int cancelAfterSteps = -1;
  bool progressFails = false;
  int steps = 0;
  int rangeAdded = 0;                 // what AddItems added to the run's items
  std::vector<bool> continueAnswers;  // OK (true) or Cancel, in order; OK when empty
  std::vector<std::string> shown;     // pages and windows, in order
  std::vector<std::u16string> messages;

 private:
  class Progress : public RunProgress {
   public:
    explicit Progress(Scripted& owner) : owner_(owner) {}
    void AddItems(int32_t count) override { owner_.rangeAdded += count; }
    void ItemDone() override { ++owner_.steps; }
    bool StopRequested() override { return owner_.steps == owner_.cancelAfterSteps; }

   private:
    Scripted& owner_;
  };
};

using ScriptedRun = Scripted<RunInterface>;

// The next scripted page result, `otherwise` once the script is used up.
inline PageResult Next(std::vector<PageResult>& results, PageResult otherwise) {
  if (results.empty()) return otherwise;
  const PageResult result = results.front();
  results.erase(results.begin());
  return result;
}

// The export wizard with scripted answers: the first page gives `options` and is
// left with Next when `goToFilter` is set, else with Export All; the filter page
// gives `filter`. Page results are taken from the front of the lists (OK when a
// list is empty); the finish page keeps its summary.
class ScriptedExportWizard : public Scripted<ExportWizard> {
 public:
  PageResult ShowExportPage(const std::shared_ptr<outlook::Application>&,
                            const platform::RegistryKey&, ExportOptions& given,
                            bool& next) override {
    shown.push_back("page1");
    given = options;
    next = goToFilter;
    return Next(firstPage, PageResult::kOk);
  }
  PageResult ShowExportFilterPage(const std::shared_ptr<outlook::Application>&,
                                  const platform::RegistryKey&, ExportFilter& given) override {
    shown.push_back("filter");
    given = filter;
    return Next(filterPage, PageResult::kOk);
  }
  void ShowExportFinish(const std::shared_ptr<outlook::Application>&, const platform::RegistryKey&,
                        const ExportSummary& given) override {
    shown.push_back("finish");
    summary = given;
  }

  ExportOptions options;
  bool goToFilter = false;
  ExportFilter filter;
  std::vector<PageResult> firstPage, filterPage;
  ExportSummary summary;
};

// The import wizard with scripted answers, as the export's: the first page gives
// `options` and the
// filter page `filter`.
class ScriptedImportWizard : public Scripted<ImportWizard> {
 public:
  PageResult ShowImportPage(const std::shared_ptr<outlook::Application>&,
                            const platform::RegistryKey&, ImportOptions& given,
                            bool& next) override {
    shown.push_back("page1");
    visits.push_back(given);
    given = options;
    next = goToFilter;
    return Next(firstPage, PageResult::kOk);
  }
  PageResult ShowImportFilterPage(const std::shared_ptr<outlook::Application>&,
                                  const platform::RegistryKey&, ExportFilter& given) override {
    shown.push_back("filter");
    given = filter;
    return Next(filterPage, PageResult::kOk);
  }
  void ShowImportFinish(const platform::RegistryKey&, const ImportSummary& given) override {
    shown.push_back("finish");
    summary = given;
  }

  ImportOptions options;
  bool goToFilter = false;
  ExportFilter filter;
  std::vector<PageResult> firstPage, filterPage;
  std::vector<ImportOptions> visits;  // what each visit of the first page was given
  ImportSummary summary;
};

}  // namespace mirelo::test
