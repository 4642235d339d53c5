/*
 * Sets up the import engine and drives it. Connect takes the Redemption MAPI utilities and the
 * character-set converter; SetConverter alone is enough for a dry run. Run then checks what it
 * needs and hands the work to a temporary ImportRun. Execute loops over the wizard's first page
 * and filter page before calling Run, then shows the finish page. GatherFiles is static and shares
 * no state: it turns the chosen paths into the list of files to read.
 */
#include "engine/import/vcal_import.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/outlook/redemption_factory.h"
#include "engine/import/import_run.h"
#include "platform/path_text.h"

namespace mirelo {
namespace {

constexpr char kSource[] = "CvCalImport";

// "*.?cs" as Windows matches it: an extension of three characters, the first an i or
// a v, so that .ics and .vcs files are taken and .xcs files are not.
bool IsCalendarFileName(const std::filesystem::path& path) {
  const std::u16string extension = path.extension().u16string();
  if (extension.size() != 4) return false;
  // Only the ASCII letters A-Z are folded, so the test needs no locale.
  const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c; };
  // The extension includes its dot, so index 0 is the '.': ".ICS" and ".vcs" pass, ".ics2" fails
  // on its size and ".xcs" on index 1.
  return (lower(extension[1]) == u'i' || lower(extension[1]) == u'v') &&
         lower(extension[2]) == u'c' && lower(extension[3]) == u's';
}

}  // namespace

CvCalImport::CvCalImport() = default;
CvCalImport::~CvCalImport() = default;

void CvCalImport::Connect(outlook::RedemptionFactory& redemption, LumoCharConverter& converter) {
  mapiUtils_ = redemption.CreateMapiUtils();
  converter_ = &converter;
}

int CvCalImport::Execute(const std::shared_ptr<outlook::Application>& application,
                         const platform::RegistryKey& settings, ImportWizard& ui) {
  // A missing object is only logged; the import goes on and ImportRun receives the null pointer.
  if (!mapiUtils_) LogError(kSource, 0, "Cant Create Redemption.MAPIUtils");
  ImportOptions options;
  ExportFilter filter;
  bool filterEnabled = false;
  // Back on the filter page returns to the first page with the folder chosen before.
  while (true) {
    bool goToFilter = false;
    if (ui.ShowImportPage(application, settings, options, goToFilter) != PageResult::kOk) return 0;
    // This is cleared on every pass, so after Back a filter set earlier is not applied unless the
    // filter page is accepted again.
    filterEnabled = false;
    if (!goToFilter) break;
    const PageResult filterPage = ui.ShowImportFilterPage(application, settings, filter);
    if (filterPage == PageResult::kBack) continue;
    if (filterPage != PageResult::kOk) return 0;
    filterEnabled = true;
    break;
  }
  // A run that yields nothing gives -1 and skips the finish page; a cancelled page has already
  // returned 0.
  const auto summary = Run(options, filterEnabled ? std::optional(filter) : std::nullopt, ui);
  if (!summary) return -1;
  ui.ShowImportFinish(settings, *summary);
  return 0;
}

std::optional<ImportSummary> CvCalImport::Run(const ImportOptions& options,
                                              const std::optional<ExportFilter>& filter,
                                              RunInterface& ui, ParsedEventSink* dryRun) {
  constexpr char kRunSource[] = "CvCalImport::Run";
  if (!converter_) {
    LogError(kRunSource, 0, "no character-set converter");
    return std::nullopt;
  }
  // A dry run sends events to the sink, so only a real run needs a target folder.
  if (!dryRun && !options.folder) {
    LogError(kRunSource, 0, "no folder");
    return std::nullopt;
  }
  return ImportRun(options, filter, ui, *converter_, mapiUtils_, dryRun).Run();
}

std::vector<std::filesystem::path> CvCalImport::GatherFiles(
    const std::vector<std::u16string>& paths) {
  std::vector<std::filesystem::path> files;
  for (const auto& text : paths) {
    const std::filesystem::path path = platform::PathFromText(text);
    std::error_code error;
    // A path that does not exist or cannot be checked is not a directory here, so it is kept as a
    // file.
    if (!std::filesystem::is_directory(path, error)) {
      files.push_back(path);
      continue;
    }
    std::vector<std::filesystem::path> found;
    // The walk covers one level only and stops at the first error, keeping the files found up to
    // that point.
    for (std::filesystem::directory_iterator entry(path, error), end; !error && entry != end;
         entry.increment(error)) {
      if (IsCalendarFileName(entry->path())) found.push_back(entry->path());
    }
    // Windows lists a folder in name order; other systems in any order.
    std::sort(found.begin(), found.end());
    files.insert(files.end(), found.begin(), found.end());
  }
  return files;
}

}  // namespace mirelo
