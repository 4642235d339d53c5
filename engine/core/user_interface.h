#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class RegistryKey;
}

namespace mirelo {

namespace outlook {
class Application;
}

struct ExportFilter;   // engine/export/export_filter.h
struct ExportOptions;  // engine/export/export_options.h

enum class MessageKind { kInformation, kWarning, kError };

// What the engines show the user goes through this seam: the add-in shows real
// windows, the mirelo tool writes to its terminal, tests record.
class UserInterface {
 public:
  virtual ~UserInterface() = default;

  // A message box with an OK button; returns when the user has seen it.
  virtual void ShowMessage(std::u16string_view text, std::u16string_view title,
                           MessageKind kind) = 0;
};

// Results of wizard pages.
inline constexpr int kPageOk = 1;
inline constexpr int kPageCancel = 2;
inline constexpr int kPageBack = 282;

// Dialog templates of the progress window.
inline constexpr int kProgressExportTemplate = 239;
inline constexpr int kProgressImportTemplate = 245;

// The progress window of a run. The driver polls the two flags between items.
class ProgressWindow {
 public:
  virtual ~ProgressWindow() = default;
  virtual void SetName(std::u16string_view text) = 0;
  virtual void SetRange(int32_t total) = 0;
  virtual void AddRange(int32_t count) = 0;
  virtual void Step() = 0;
  virtual void SetPos(int32_t position) = 0;
  virtual bool IsCancelled() = 0;
  // Whether the user asked for help since the last call.
  virtual bool TakeHelpRequest() = 0;
  virtual void Close() = 0;
};

// The numbers and files the export's finish page shows.
struct ExportSummary {
  int32_t selected = 0;  // exported + failed + skipped
  int32_t exported = 0;
  int32_t failed = 0;
  int32_t skipped = 0;
  std::u16string directory;
  std::vector<std::filesystem::path> files;  // the files written
};

// The pages of the export wizard, the progress window and the finish page.
class ExportUserInterface : public UserInterface {
 public:
  // Page 1: fills `options` (it arrives with the values of the previous visit) and
  // returns kPageOk or kPageCancel. The page stores its own settings under `settings`.
  virtual int ShowExportPage(const std::shared_ptr<outlook::Application>& application,
                             const platform::RegistryKey& settings, ExportOptions& options) = 0;
  // The filter page: fills `filter` whatever it returns; kPageOk, kPageBack or
  // kPageCancel.
  virtual int ShowExportFilterPage(const std::shared_ptr<outlook::Application>& application,
                                   const platform::RegistryKey& settings,
                                   ExportFilter& filter) = 0;
  // Null when the window cannot be created.
  virtual std::unique_ptr<ProgressWindow> ShowProgress(int templateId) = 0;
  // Returns when the user has closed the page.
  virtual void ShowExportFinish(const std::shared_ptr<outlook::Application>& application,
                                const platform::RegistryKey& settings,
                                const ExportSummary& summary) = 0;
};

}  // namespace mirelo
