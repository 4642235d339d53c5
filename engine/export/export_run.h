#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "engine/core/item_filter.h"
#include "engine/core/user_interface.h"
#include "engine/export/appointment_label.h"
#include "engine/export/event_writer.h"
#include "engine/export/export_options.h"
#include "engine/export/export_output.h"
#include "engine/export/export_summary.h"
#include "engine/export/time_zone_writer.h"

namespace mirelo {

class LumoCharConverter;

namespace outlook {
class AppointmentItem;
class Items;
class MapiUtils;
class SafeAppointmentItem;
class Selection;
}  // namespace outlook

// One run of the export: the items of a selection, or of the options' folder, through
// the filter when there is one, each written as a VEVENT into one file for all or one
// file per item, counting exported, skipped and failed items.
class ExportRun {
 public:
  // `converter` is set to the options' character set for the run.
  ExportRun(const ExportOptions& options, const std::optional<ExportFilter>& filter,
            std::shared_ptr<outlook::Selection> selection, RunInterface& ui,
            LumoCharConverter& converter, std::shared_ptr<outlook::SafeAppointmentItem> safeItem,
            std::shared_ptr<outlook::MapiUtils> mapiUtils);
  ExportRun(const ExportRun&) = delete;
  ExportRun& operator=(const ExportRun&) = delete;

  // The run's summary; nothing (logged) when the items or the progress cannot be had.
  std::optional<ExportSummary> Run();

 private:
  // How an item's writing ended.
  enum class ItemResult { kOk, kFailed, kNoFile };

  // Nothing when the progress cannot be shown.
  bool WalkItems(outlook::Items* items, int32_t count);
  // The item `i` of the walk as it is written: null (counted as skipped) when it is
  // no appointment, was written already or the filter leaves it out.
  std::shared_ptr<outlook::AppointmentItem> TakeItem(outlook::Items* items, int32_t i);
  bool BeforeExport(outlook::Items* items, int32_t count);
  // The years of the run's items, which one vCalendar 1.0 file describes its zone for.
  YearSpan RunYears(outlook::Items* items, int32_t count);
  ItemResult ExportItem(const std::shared_ptr<outlook::AppointmentItem>& item);
  ItemResult WriteItem(const std::shared_ptr<outlook::AppointmentItem>& item);
  bool AfterExport();
  bool CommitFile();
  // The zone a recurring item is written in: sets the item's zone identifier and
  // record and says whether it has one.
  bool GenVTimezone(const std::shared_ptr<outlook::AppointmentItem>& item);
  std::optional<TimeZoneRule> ItemZoneRule(const std::shared_ptr<outlook::AppointmentItem>& item);
  // A block of the file as it is written: iCalendar lines folded.
  std::string Folded(const std::string& block) const;
  // Tells the user why an item failed, the first time this run that cause appears.
  void ReportItemFailure(const std::u16string& cause);

  ExportOptions options_;
  std::optional<ExportFilter> filter_;
  std::shared_ptr<outlook::Selection> selection_;
  RunInterface& ui_;
  LumoCharConverter& converter_;
  std::shared_ptr<outlook::SafeAppointmentItem> safeItem_;
  std::shared_ptr<outlook::MapiUtils> mapiUtils_;

  std::string charsetSuffix_;
  std::u16string listSeparator_;
  std::u16string folderName_;
  std::optional<EventWriter> writer_;
  AppointmentLabelReader labels_;

  // Blocks of the file in hand, written to it and emptied.
  std::string header_;
  std::string zones_;
  std::string event_;
  ExportZoneMap zoneMap_;          // the zones described in the current file
  std::u16string zoneIdentifier_;  // the current item's zone
  TimeZoneRule zoneRule_;
  ExportOutput output_;
  std::set<std::u16string> failureCauses_;  // the causes told this run
  std::set<std::u16string> exportedIds_;

  ExportSummary summary_;
};

}  // namespace mirelo
