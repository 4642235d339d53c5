#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/ole_date.h"
#include "engine/export/export_filter_record.h"
#include "engine/import/calendar_parser.h"
#include "engine/import/exception_pairing.h"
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
class AppointmentItem;
class MapiUtils;
class RedemptionFactory;
}  // namespace outlook

// The import engine: gathers the calendar files of the chosen files and folders,
// counts their events, and reads file after file, handing every event it accepts to
// the run's sink. `Run` does that with given options; `Execute` is the import wizard
// around it.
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

  // One run: every event of the options' files, through `filter` when there is one,
  // into the options' folder, or into `dryRun` instead when one is given (then nothing
  // is stored; a folder, when there is one, is where a series is made for a moment
  // to tell `dryRun` its deleted and moved occurrences). Nothing (after a message) when no
  // calendar file was found or the progress window cannot be had.
  std::optional<ImportSummary> Run(const ImportOptions& options,
                                   const std::optional<ExportFilter>& filter, RunInterface& ui,
                                   ParsedEventSink* dryRun = nullptr);

  // The calendar files of the chosen files and folders: a folder gives its .ics and
  // .vcs files, a file is taken whatever its name.
  static std::vector<std::filesystem::path> GatherFiles(const std::vector<std::u16string>& paths);
  // The events of a file, as the import will meet them; 0 when it cannot be read.
  int32_t CountEvents(const std::filesystem::path& path, RunInterface& ui);
  // Reads and parses one file: 0 to go on with the next file, negative to stop.
  int ImportFile(const std::filesystem::path& path, RunInterface& ui);

  // A date as Outlook's item restrictions take it, to the minute, in the user's short
  // date format and a 12-hour time.
  static std::u16string FormatRestrictionDate(OleDate date);

 private:
  class EventStore;

  // A recurring event of the file in hand, which the file's overrides change.
  struct SeriesOfFile {
    enum class State { kStored, kSkipped, kFailed };
    State state = State::kFailed;
    std::shared_ptr<outlook::AppointmentItem> item;  // kStored
    std::string targetKey;                           // the zone whose wall clock it keeps
  };

  // Each event the parser accepts: an override waits for the end of its calendar,
  // where its series is known; a plain list of RDATE values without a rule becomes
  // one item a date. 0 to go on, -1 to stop the import.
  int AddEvent(const ParsedEvent& event);
  int AddPlainEvent(const ParsedEvent& event);
  int AddDryRunEvent(const ParsedEvent& event);
  // The calendar's overrides, on their series or, without one, as items of their
  // own. 0 to go on, -1 to stop the import.
  int EndCalendar();
  int ApplyOverride(const ParsedEvent& event, const SeriesOfFile& series);
  bool ApplyOverride_(const ParsedEvent& event, const SeriesOfFile& series);
  void NoteSeries(const ParsedEvent& event, SeriesOfFile::State state,
                  std::shared_ptr<outlook::AppointmentItem> item = nullptr);
  int AddItem(const ParsedEvent& event);
  bool FilterItem(const ParsedEvent& event);
  int StoreItem(const ParsedEvent& event);
  // An appointment with the event's start, end and subject in the folder already;
  // `filter` is the restriction that looked for it.
  std::shared_ptr<outlook::AppointmentItem> FindExisting(const ParsedEvent& event,
                                                         std::u16string& filter);
  // Another appointment with the saved item's start, end and subject, unless the
  // restriction for them is `searched`, which found nothing before the item was saved.
  std::shared_ptr<outlook::AppointmentItem> FindTwin(outlook::AppointmentItem& item,
                                                     const std::u16string& searched);
  // The restriction for an appointment at these local times with this subject (none:
  // any).
  static std::u16string AppointmentFilter(std::optional<OleDate> start, std::optional<OleDate> end,
                                          const std::optional<std::u16string>& subject);
  // An appointment of the folder that the restriction finds, other than the one of
  // `exceptEntryId`.
  std::shared_ptr<outlook::AppointmentItem> FindAppointment(
      const std::u16string& filter, const std::u16string& exceptEntryId = {});
  // A new item of the folder filled from the event, not yet saved; null (logged)
  // when it cannot be made.
  std::shared_ptr<outlook::AppointmentItem> CreateItem(const ParsedEvent& event);
  bool CreateItem_(const ParsedEvent& event, const std::shared_ptr<outlook::AppointmentItem>& item);
  void DiscardItem(const std::shared_ptr<outlook::AppointmentItem>& item);
  void SetRecurrence(const ParsedEvent& event, outlook::AppointmentItem& item,
                     const std::string& targetKey);
  // Deletes and moves the new series' occurrences as its EXDATE and RDATE values say
  // (or, without `apply`, only works out which), and returns them.
  ExceptionLists CreateExceptions(const ParsedEvent& event,
                                  const std::shared_ptr<outlook::AppointmentItem>& item,
                                  const std::string& targetKey, bool apply);
  // How the log names a series: "Item{Subject=..., Start=...} ".
  static std::string ItemDescription(const ParsedEvent& event,
                                     const outlook::AppointmentItem& item);
  // The zone whose wall-clock times a series of the event keeps.
  std::string TargetZoneKey(const ParsedEvent& event) const;
  // The reminder lead in minutes the event asks for, when it asks for one.
  std::optional<int64_t> ReminderLead(const ParsedEvent& event, OleDate start,
                                      const std::string* targetKey) const;
  void SetItemZone(const std::shared_ptr<outlook::AppointmentItem>& item,
                   const std::string& targetKey);
  void SetMeetingUid(const std::shared_ptr<outlook::AppointmentItem>& item, const std::string& uid);
  // A date of the event in system local time, or as the wall-clock time of the
  // target zone.
  std::optional<OleDate> LocalDate(const std::string& text, const std::string& zoneKey,
                                   const std::string* targetKey) const;
  // The progress after an item: -1 when the user cancelled.
  int StepProgress();

  std::shared_ptr<outlook::MapiUtils> mapiUtils_;
  LumoCharConverter* converter_ = nullptr;

  // The run's state.
  ImportOptions options_;
  std::optional<ExportFilter> filter_;
  ImportCounts counts_;
  int32_t unreadable_ = 0;
  std::vector<std::filesystem::path> unopened_;  // files CountEvents could not read
  ParsedEventSink* dryRun_ = nullptr;
  ProgressWindow* progress_ = nullptr;
  const CalendarParser* parser_ = nullptr;  // the file in hand: its zones and version
  std::string fileName_;
  std::map<std::string, SeriesOfFile> series_;  // the file's recurring events by UID
  std::vector<ParsedEvent> overrides_;          // the calendar's, until its end
  ExceptionLists lastExceptions_;               // of the last series made
};

}  // namespace mirelo
