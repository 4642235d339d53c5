#include "engine/import/import_run.h"

#include <algorithm>

#include "engine/core/default_strings.h"
#include "engine/core/exception_guard.h"
#include "engine/core/log.h"
#include "engine/core/outlook/appointment_item.h"
#include "engine/import/calendar_reader.h"
#include "engine/import/date_value.h"
#include "engine/import/event_filter.h"
#include "engine/import/occurrence_overrides.h"
#include "engine/import/vcal_import.h"
#include "platform/path_text.h"

namespace mirelo {

ImportRun::ImportRun(const ImportOptions& options, const std::optional<ExportFilter>& filter,
                     RunInterface& ui, LumoCharConverter& converter,
                     std::shared_ptr<outlook::MapiUtils> mapiUtils, ParsedEventSink* dryRun)
    : options_(options),
      filter_(filter),
      ui_(ui),
      converter_(converter),
      dryRun_(dryRun),
      builder_(options.folder, std::move(mapiUtils), options.defaultZoneName, file_,
               dryRun == nullptr),
      conflicts_(options.folder, file_) {}

std::optional<ImportSummary> ImportRun::Run() {
  ImportSummary summary;
  summary.folder = options_.folder;
  // Each file is read and decoded once: counted here, parsed below.
  std::vector<CalendarFile> files;
  for (const auto& path : CvCalImport::GatherFiles(options_.paths)) {
    files.push_back(ReadCalendarFile(path, converter_, ui_));
    summary.total += files.back().events;
  }
  summary.files = static_cast<int32_t>(files.size());
  if (files.empty()) {
    ui_.ShowMessage(DefaultString("IDS_ERR_IMPORT_VCAL_FILES_NOT_FOUND"),
                    DefaultString("IDS_APP_TITLE"), MessageKind::kWarning);
    return std::nullopt;
  }
  if (summary.total > 0) {
    const auto progress = ui_.StartRun(RunKind::kImport, summary.total);
    if (!progress) {
      LogError("CvCalImport::Run", 0, "the progress window cannot be created");
      return std::nullopt;
    }
    progress_ = progress.get();
    for (auto& file : files) {
      if (ImportFile(file) == ImportFlow::kStop) {
        // What was not reached is skipped, so that the finish page adds up.
        counts_.skipped = std::max(0, summary.total - counts_.failed - counts_.imported);
        break;
      }
    }
    progress_ = nullptr;
  } else {
    // Nothing to import, but a file that could not be opened is still told.
    for (auto& file : files)
      if (!file.text && ImportFile(file) == ImportFlow::kStop) break;
  }
  summary.counts = counts_;
  summary.unreadable = unreadable_;
  return summary;
}

ImportFlow ImportRun::ImportFile(CalendarFile& file) {
  if (!file.text) {
    ++unreadable_;
    LogError("CvCalImport::ImportFile", 0, "cannot open file(%s): %s", file.name.c_str(),
             file.readError.c_str());
    const std::u16string message =
        platform::PathToText(file.path) + DefaultString("IDS_ERR_CANNOT_OPEN_FILE");
    return ui_.AskToContinue(message, DefaultString("IDS_ERR_TITLE")) ? ImportFlow::kGoOn
                                                                      : ImportFlow::kStop;
  }
  // The text is not needed after its file: it goes with this scope.
  const CalendarText text = std::move(*file.text);
  file.text.reset();
  CalendarReader reader(converter_, ui_);
  reader.Reset(text.text, text.unicode, file.name);
  CalendarParser parser(reader, *this, counts_, options_.defaultZone);
  file_ = {&parser, file.name};
  overrides_.Clear();
  const ImportFlow flow = parser.Parse();
  file_ = {};
  overrides_.Clear();
  return flow;
}

ImportFlow ImportRun::AddEvent(const ParsedEvent& event) {
  if (dryRun_) return AddDryRunEvent(event);
  if (IsOverride(event)) {
    overrides_.Hold(event);
    return ImportFlow::kGoOn;
  }
  return AddPlainEvent(event);
}

ImportFlow ImportRun::AddDryRunEvent(const ParsedEvent& event) {
  ImportFlow flow = ImportFlow::kGoOn;
  if (IsRecurring(event)) {
    // Which occurrences the dates name is known only from the series' real
    // occurrences: the series is made, asked and deleted again.
    ExceptionLists exceptions;
    if (options_.folder && (!event.ExDates.empty() || !event.RDates.empty())) {
      builder_.Discard(builder_.Create(event));
      exceptions = builder_.LastExceptions();
    }
    flow = dryRun_->AddSeries(event, exceptions);
  } else {
    flow = dryRun_->AddEvent(event);
  }
  if (flow == ImportFlow::kStop) return flow;
  ++counts_.imported;
  return ItemDone();
}

ImportFlow ImportRun::AddPlainEvent(const ParsedEvent& event) {
  if (IsRecurring(event) || event.RDates.size() <= 1) return AddItem(event);
  // Dates without a rule are single events of their own.
  if (progress_) progress_->AddItems(static_cast<int32_t>(event.RDates.size() - 1));
  ParsedEvent single = event;
  for (const RDate& date : event.RDates) {
    single.StartValue = date.date;
    single.StartTzid = date.zoneKey;
    single.EndValue.clear();
    single.EndTzid.clear();
    single.Duration = 30;
    if (!date.periodEnd.empty()) {
      single.EndValue = date.periodEnd;
      single.EndTzid = date.zoneKey;
      single.Duration = -1;
    } else if (!date.periodDuration.empty()) {
      int32_t minutes = 0;
      if (ParseDuration(date.periodDuration, minutes) && minutes >= 0) single.Duration = minutes;
    }
    if (AddItem(single) == ImportFlow::kStop) return ImportFlow::kStop;
  }
  return ImportFlow::kGoOn;
}

void ImportRun::NoteSeries(const ParsedEvent& event, SeriesOfFile::State state,
                           std::shared_ptr<outlook::AppointmentItem> item) {
  overrides_.NoteSeries(event, SeriesOfFile{state, std::move(item), file_.TargetZoneKey(event)});
}

ImportFlow ImportRun::AddItem(const ParsedEvent& event) {
  // An event that throws is logged and counted nowhere; the import goes on.
  return CallGuarded("CvCalImport::AddItem", file_.name.c_str(), ImportFlow::kGoOn, [&] {
    if (filter_ && !PassesImportFilter(*filter_, event, file_)) {
      ++counts_.skipped;
      NoteSeries(event, SeriesOfFile::State::kSkipped);
      return ImportFlow::kGoOn;
    }
    return StoreItem(event);
  });
}

ImportFlow ImportRun::StoreItem(const ParsedEvent& event) {
  const bool searches = options_.conflictMode == ConflictMode::kReplace ||
                        options_.conflictMode == ConflictMode::kLeave;
  std::shared_ptr<outlook::AppointmentItem> existing;
  outlook::AppointmentMatch searched;
  if (searches) {
    existing = conflicts_.FindExisting(event, searched);
    if (existing && options_.conflictMode == ConflictMode::kLeave) {
      ++counts_.skipped;
      NoteSeries(event, SeriesOfFile::State::kSkipped);
      return ImportFlow::kGoOn;
    }
  }
  const auto item = builder_.Create(event);
  if (!item) {
    ++counts_.failed;
    NoteSeries(event, SeriesOfFile::State::kFailed);
    return ImportFlow::kGoOn;
  }
  try {
    item->Save();
  } catch (...) {
    builder_.Discard(item);
    throw;
  }
  // A series is kept from its first occurrence, which need not be the start the file
  // gives (a DTSTART that its rule does not repeat): only saved can it be compared
  // with the series stored before, by an earlier import of the same file.
  if (!existing && IsRecurring(event) && searches) {
    existing = conflicts_.FindTwin(*item, searched);
    if (existing && options_.conflictMode == ConflictMode::kLeave) {
      builder_.Discard(item);
      ++counts_.skipped;
      NoteSeries(event, SeriesOfFile::State::kSkipped);
      return ImportFlow::kGoOn;
    }
  }
  ++counts_.imported;
  NoteSeries(event, SeriesOfFile::State::kStored, item);
  // The new item is saved before the old one goes: a failure between the two leaves
  // both, never neither.
  if (existing && options_.conflictMode == ConflictMode::kReplace) existing->Delete();
  return ItemDone();
}

ImportFlow ImportRun::EndCalendar() {
  for (const ParsedEvent& event : overrides_.TakeHeld()) {
    const SeriesOfFile* series = overrides_.SeriesOf(event.Uid);
    ImportFlow flow = ImportFlow::kGoOn;
    if (!series) {
      flow = AddPlainEvent(event);  // its series is elsewhere: an item of its own
    } else if (series->state == SeriesOfFile::State::kStored) {
      flow = ApplyOverride(event, *series);
    } else if (series->state == SeriesOfFile::State::kSkipped) {
      ++counts_.skipped;  // the filter or the conflict mode left its series out
    } else {
      ++counts_.failed;
    }
    if (flow == ImportFlow::kStop) return flow;
  }
  return ImportFlow::kGoOn;
}

ImportFlow ImportRun::ApplyOverride(const ParsedEvent& event, const SeriesOfFile& series) {
  const bool applied = CallGuarded("CvCalImport::ApplyOverride", file_.name.c_str(), false, [&] {
    return mirelo::ApplyOverride(event, series, file_, builder_.WritesZones());
  });
  if (!applied) {
    ++counts_.failed;
    return ImportFlow::kGoOn;
  }
  ++counts_.imported;
  return ItemDone();
}

ImportFlow ImportRun::ItemDone() {
  if (!progress_) return ImportFlow::kGoOn;
  progress_->ItemDone();
  return progress_->StopRequested() ? ImportFlow::kStop : ImportFlow::kGoOn;
}

}  // namespace mirelo
