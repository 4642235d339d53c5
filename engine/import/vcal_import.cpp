#include "engine/import/vcal_import.h"

#include <algorithm>

#include "engine/core/default_strings.h"
#include "engine/core/exception_guard.h"
#include "engine/core/log.h"
#include "engine/core/outlook/redemption_factory.h"
#include "engine/import/calendar_reader.h"
#include "engine/import/file_reader.h"
#include "platform/path_text.h"

namespace mirelo {
namespace {

constexpr char kSource[] = "CvCalImport";

// "*.?cs" as Windows matches it: an extension of three characters, the first an i or
// a v, so that .ics and .vcs files are taken and .xcs files are not.
bool IsCalendarFileName(const std::filesystem::path& path) {
  const std::u16string extension = path.extension().u16string();
  if (extension.size() != 4) return false;
  const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c; };
  return (lower(extension[1]) == u'i' || lower(extension[1]) == u'v') &&
         lower(extension[2]) == u'c' && lower(extension[3]) == u's';
}

}  // namespace

// The parser hands each event it accepts to the engine.
class CvCalImport::EventStore : public ParsedEventSink {
 public:
  explicit EventStore(CvCalImport& owner) : owner_(owner) {}
  int AddEvent(const ParsedEvent& event) override { return owner_.AddEvent(event); }
  int EndCalendar() override { return owner_.EndCalendar(); }

 private:
  CvCalImport& owner_;
};

CvCalImport::CvCalImport() = default;
CvCalImport::~CvCalImport() = default;

void CvCalImport::Connect(outlook::RedemptionFactory& redemption, LumoCharConverter& converter) {
  mapiUtils_ = redemption.CreateMapiUtils();
  converter_ = &converter;
}

int CvCalImport::Execute(const std::shared_ptr<outlook::Application>& application,
                         const platform::RegistryKey& settings, ImportWizard& ui) {
  if (!mapiUtils_) LogError(kSource, 0, "Cant Create Redemption.MAPIUtils");
  ImportOptions options;
  ExportFilter filter;
  bool filterEnabled = false;
  // Back on the filter page returns to the first page with the folder chosen before.
  while (true) {
    bool goToFilter = false;
    if (ui.ShowImportPage(application, settings, options, goToFilter) != kPageOk) return 0;
    filterEnabled = false;
    if (!goToFilter) break;
    const int filterPage = ui.ShowImportFilterPage(application, settings, filter);
    if (filterPage == kPageBack) continue;
    if (filterPage != kPageOk) return 0;
    filterEnabled = true;
    break;
  }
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
  if (!dryRun && !options.folder) {
    LogError(kRunSource, 0, "no folder");
    return std::nullopt;
  }
  options_ = options;
  filter_ = filter;
  counts_ = {};
  unreadable_ = 0;
  unopened_.clear();
  dryRun_ = dryRun;

  ImportSummary summary;
  summary.folder = options.folder;
  const auto files = GatherFiles(options.paths);
  for (const auto& file : files) summary.total += CountEvents(file, ui);
  summary.files = static_cast<int32_t>(files.size());
  if (files.empty()) {
    ui.ShowMessage(DefaultString("IDS_ERR_IMPORT_VCAL_FILES_NOT_FOUND"),
                   DefaultString("IDS_APP_TITLE"), MessageKind::kWarning);
    return std::nullopt;
  }
  if (summary.total > 0) {
    const auto progress = ui.ShowProgress(kProgressImportTemplate);
    if (!progress) {
      LogError(kRunSource, 0, "the progress window cannot be created");
      return std::nullopt;
    }
    progress->SetName(DefaultString("IDS_PROGR_IMPORT"));
    progress->SetRange(summary.total);
    progress_ = progress.get();
    for (const auto& file : files) {
      if (ImportFile(file, ui) < 0) {
        // What was not reached is skipped, so that the finish page adds up.
        counts_.skipped = std::max(0, summary.total - counts_.failed - counts_.imported);
        break;
      }
    }
    progress_ = nullptr;
    progress->Close();
  } else {
    // Nothing to import, but a file that could not be opened is still told.
    for (const auto& file : unopened_)
      if (ImportFile(file, ui) < 0) break;
  }
  summary.counts = counts_;
  summary.unreadable = unreadable_;
  dryRun_ = nullptr;
  return summary;
}

std::vector<std::filesystem::path> CvCalImport::GatherFiles(
    const std::vector<std::u16string>& paths) {
  std::vector<std::filesystem::path> files;
  for (const auto& text : paths) {
    const std::filesystem::path path = platform::PathFromText(text);
    std::error_code error;
    if (!std::filesystem::is_directory(path, error)) {
      files.push_back(path);
      continue;
    }
    std::vector<std::filesystem::path> found;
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

int32_t CvCalImport::CountEvents(const std::filesystem::path& path, RunInterface& ui) {
  std::string bytes;
  std::error_code error;
  if (!ReadFileBytes(path, bytes, error)) {
    unopened_.push_back(path);  // told when the file is imported
    return 0;
  }
  const std::string name = platform::PathToUtf8(path);
  const CalendarText text = _ReadFile(std::move(bytes), name);
  CalendarReader reader(*converter_, ui);
  reader.Reset(text.text, text.unicode, name);
  ContentLineReader& lexer = reader.Lexer();
  int32_t count = 0;
  while (reader.FindProperty("BEGIN", "VCALENDAR")) {
    while (lexer.NextProperty()) {
      if (lexer.PropName == "END" && reader.ValueIs("VCALENDAR")) break;
      if (lexer.PropName == "BEGIN" && reader.ValueIs("VEVENT") &&
          reader.FindProperty("END", "VEVENT"))
        ++count;
    }
  }
  return count;
}

int CvCalImport::ImportFile(const std::filesystem::path& path, RunInterface& ui) {
  std::string bytes;
  std::error_code error;
  if (!ReadFileBytes(path, bytes, error)) {
    ++unreadable_;
    LogError("CvCalImport::ImportFile", 0, "cannot open file(%s): %s",
             platform::PathToUtf8(path).c_str(), error.message().c_str());
    const std::u16string message =
        platform::PathToText(path) + DefaultString("IDS_ERR_CANNOT_OPEN_FILE");
    return ui.AskToContinue(message, DefaultString("IDS_ERR_TITLE")) ? 0 : -1;
  }
  const std::string name = platform::PathToUtf8(path);
  const CalendarText text = _ReadFile(std::move(bytes), {});
  bytes = {};
  CalendarReader reader(*converter_, ui);
  reader.Reset(text.text, text.unicode, name);
  EventStore events(*this);
  CalendarParser parser(reader, events, counts_, options_.defaultZone);
  parser_ = &parser;
  fileName_ = name;
  // Overrides apply to the series of their own file only.
  series_.clear();
  overrides_.clear();
  const int result = parser.Parse();
  parser_ = nullptr;
  series_.clear();
  overrides_.clear();
  return result;
}

}  // namespace mirelo
