#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "engine/core/user_interface.h"
#include "engine/export/appointment_label.h"
#include "engine/export/event_writer.h"
#include "engine/export/export_file.h"
#include "engine/export/export_filter_record.h"
#include "engine/export/export_options.h"
#include "engine/export/export_summary.h"
#include "engine/export/export_wizard.h"
#include "engine/export/time_zone_writer.h"

namespace platform {
class RegistryKey;
}

namespace mirelo {

class LumoCharConverter;

namespace outlook {
class Application;
class AppointmentItem;
class Items;
class MapiUtils;
class RedemptionFactory;
class SafeAppointmentItem;
class Selection;
}  // namespace outlook

// Results of ExportItem.
inline constexpr int kExportOk = 0;
inline constexpr int kExportFailed = -1;
inline constexpr int kExportNoFile = -2;

// The export engine: walks a folder or a selection, filters, and writes each
// appointment as a VEVENT into one file for all or one file per item, counting
// exported, skipped and failed items. `Run` does that with given options; `Execute`
// is the export wizard around it.
class CvCalExport {
 public:
  // Outlook's major version (9 = Outlook 2000 ... 14 = Outlook 2010); the engine
  // object overwrites it with the version of the running Outlook.
  int32_t OutlookVersion = 9;

  CvCalExport();
  ~CvCalExport();
  CvCalExport(const CvCalExport&) = delete;
  CvCalExport& operator=(const CvCalExport&) = delete;

  // Creates the Redemption objects (a failed creation leaves a null object, and each
  // item that needs it fails) and takes the process's character-set converter.
  void Connect(outlook::RedemptionFactory& redemption, LumoCharConverter& converter);

  // The whole export: wizard, run, finish page. 0 after a completed or cancelled
  // export, -1 when the selection or the progress window cannot be had.
  int Execute(const std::shared_ptr<outlook::Application>& application,
              const platform::RegistryKey& settings, ExportWizard& ui);

  // One run: the items of `selection`, or of the options' folder when it is null,
  // through `filter` when there is one, into files as the options say. Returns the
  // run's summary; nothing (logged) when the items or the progress window cannot be
  // had.
  std::optional<ExportSummary> Run(const ExportOptions& options,
                                   const std::optional<ExportFilter>& filter,
                                   const std::shared_ptr<outlook::Selection>& selection,
                                   RunInterface& ui);

 private:
  void StartRun(const ExportOptions& options, const std::optional<ExportFilter>& filter);
  int WalkItems(outlook::Selection* selection, outlook::Items* items, int32_t count,
                RunInterface& ui);
  // The item `i` of the walk as it is written: null (counted as skipped) when it is
  // no appointment, was written already or the filter leaves it out.
  std::shared_ptr<outlook::AppointmentItem> TakeItem(outlook::Selection* selection,
                                                     outlook::Items* items, int32_t i);
  bool BeforeExport(outlook::Selection* selection, outlook::Items* items, int32_t count,
                    RunInterface& ui);
  // The years of the run's items, which one vCalendar 1.0 file describes its zone for.
  YearSpan RunYears(outlook::Selection* selection, outlook::Items* items, int32_t count);
  int ExportItem(const std::shared_ptr<outlook::AppointmentItem>& item, RunInterface& ui);
  int WriteItem(const std::shared_ptr<outlook::AppointmentItem>& item, RunInterface& ui);
  bool AfterExport(RunInterface& ui);
  // The zone a recurring item is written in: sets the item's zone identifier and
  // record and says whether it has one.
  bool GenVTimezone(const std::shared_ptr<outlook::AppointmentItem>& item);
  std::optional<TimeZoneRule> ItemZoneRule(const std::shared_ptr<outlook::AppointmentItem>& item);

  // A block of the file as it is written: iCalendar lines folded.
  std::string Folded(const std::string& block) const;

  bool CreateFile(const std::u16string& name, RunInterface& ui);
  bool CommitFile(RunInterface& ui);
  bool WriteToFile(const std::string& bytes, RunInterface& ui);
  // Logs that the file at `path` could not be created, written or completed
  // (`action`) and tells the user, once a run.
  void ReportFileError(RunInterface& ui, const char* action, const std::filesystem::path& path,
                       const std::error_code& error);
  std::filesystem::path Directory() const;
  // Where a file of that name goes, before any number is added to it.
  std::filesystem::path TargetPath(const std::u16string& name) const;
  // Tells the user why an item failed, the first time this run that cause appears.
  void ReportItemFailure(RunInterface& ui, const std::u16string& cause);

  // Connected objects.
  std::shared_ptr<outlook::SafeAppointmentItem> safeItem_;
  std::shared_ptr<outlook::MapiUtils> mapiUtils_;
  LumoCharConverter* converter_ = nullptr;

  // The run's options.
  ExportOptions options_;
  std::optional<ExportFilter> filter_;
  std::string charsetSuffix_;
  std::u16string listSeparator_;
  std::u16string folderName_;
  std::optional<EventWriter> writer_;
  AppointmentLabelReader labels_;

  // Output: buffers written to the file and emptied, the open file and its name.
  std::string header_;
  std::string zones_;
  std::string event_;
  ExportZoneMap zoneMap_;          // the zones described in the current file
  std::u16string zoneIdentifier_;  // the current item's zone
  TimeZoneRule zoneRule_;
  ExportFile file_;
  std::u16string fileName_;                 // the name the open file will take
  bool fileBroken_ = false;                 // a write to the one file failed
  bool fileErrorShown_ = false;             // the user has been told once this run
  bool diskFailed_ = false;                 // no later file can be written either
  std::set<std::u16string> failureCauses_;  // the causes told this run
  std::set<std::u16string> writtenNames_;   // case-folded names: never replaced in a run
  std::set<std::u16string> exportedIds_;

  ExportSummary summary_;
};

}  // namespace mirelo
