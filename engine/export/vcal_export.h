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
#include "engine/export/export_filter.h"
#include "engine/export/export_options.h"
#include "engine/export/time_zone_writer.h"
#include "platform/output_file.h"

namespace platform {
class RegistryKey;
}

namespace mirelo {

class LumoCharConverter;

namespace outlook {
class Application;
class AppointmentItem;
class MapiUtils;
class RedemptionFactory;
class SafeAppointmentItem;
}  // namespace outlook

// Results of ExportItem.
inline constexpr int kExportOk = 0;
inline constexpr int kExportFailed = -1;
inline constexpr int kExportNoFile = -2;

// The export engine: runs the export wizard, walks a folder or the explorer's
// selection, filters, and writes each appointment as a VEVENT into one file for all
// or one file per item, counting exported, skipped and failed items.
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

  // The whole export: wizard, item walk, finish page. 0 after a completed or
  // cancelled run, -1 when the selection or the progress window cannot be had.
  int Execute(const std::shared_ptr<outlook::Application>& application,
              const platform::RegistryKey& settings, ExportUserInterface& ui);

  // The counts of the last run, as the finish page showed them.
  const ExportSummary& LastSummary() const { return summary_; }

 private:
  void StartRun(const ExportOptions& options, bool filterEnabled, const ExportFilter& filter);
  int WalkItems(const std::shared_ptr<outlook::Application>& application,
                const platform::RegistryKey& settings, ExportUserInterface& ui);
  bool BeforeExport(ExportUserInterface& ui);
  int ExportItem(const std::shared_ptr<outlook::AppointmentItem>& item, ExportUserInterface& ui);
  bool AfterExport(ExportUserInterface& ui);
  // The zone a recurring item is written in: sets the item's zone identifier and
  // record and says whether it has one.
  bool GenVTimezone(const std::shared_ptr<outlook::AppointmentItem>& item);
  std::optional<TimeZoneRule> ItemZoneRule(const std::shared_ptr<outlook::AppointmentItem>& item);

  bool CreateItemFile(const std::shared_ptr<outlook::AppointmentItem>& item,
                      ExportUserInterface& ui);
  bool WriteToFile(const std::string& bytes);
  void DiscardItemFile();
  void ReportFileError(ExportUserInterface& ui, const std::filesystem::path& path,
                       const std::error_code& error);
  std::filesystem::path Directory() const;

  // Connected objects.
  std::shared_ptr<outlook::SafeAppointmentItem> safeItem_;
  std::shared_ptr<outlook::MapiUtils> mapiUtils_;
  LumoCharConverter* converter_ = nullptr;

  // The run's options.
  ExportOptions options_;
  bool filterEnabled_ = false;
  ExportFilter filter_;
  std::string charsetSuffix_;
  std::u16string listSeparator_;
  std::u16string folderName_;
  std::optional<EventWriter> writer_;
  AppointmentLabelReader labels_;

  // Output: buffers written to the file and emptied, the open file and its names.
  std::string header_;
  std::string zones_;
  std::string event_;
  ExportZoneMap zoneMap_;                // the zones described in the current file
  std::u16string zoneIdentifier_;        // the current item's zone
  TimeZoneRule zoneRule_;
  platform::OutputFile file_;
  std::filesystem::path filePath_;       // where the open file is being written
  bool fileBroken_ = false;              // a write to the one file failed
  bool fileErrorShown_ = false;          // the user has been told once this run
  std::set<std::u16string> writtenNames_;  // case-folded names: never replaced in a run
  std::set<std::u16string> exportedIds_;

  ExportSummary summary_;
};

}  // namespace mirelo
