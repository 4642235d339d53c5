#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/item_filter.h"
#include "engine/core/user_interface.h"
#include "engine/import/calendar_file.h"
#include "engine/import/calendar_parser.h"
#include "engine/import/conflict_finder.h"
#include "engine/import/file_in_hand.h"
#include "engine/import/import_options.h"
#include "engine/import/import_summary.h"
#include "engine/import/item_builder.h"
#include "engine/import/override_queue.h"

namespace mirelo {

class LumoCharConverter;

namespace outlook {
class MapiUtils;
}

// One run of the import: every event of the options' files, through the filter when
// there is one, into the options' folder, or into `dryRun` instead when one is given
// (then nothing is stored; a folder, when there is one, is where a series is made for
// a moment to tell `dryRun` its deleted and moved occurrences).
class ImportRun : private ParsedEventSink {
 public:
  ImportRun(const ImportOptions& options, const std::optional<ExportFilter>& filter,
            RunInterface& ui, LumoCharConverter& converter,
            std::shared_ptr<outlook::MapiUtils> mapiUtils, ParsedEventSink* dryRun);
  ImportRun(const ImportRun&) = delete;
  ImportRun& operator=(const ImportRun&) = delete;

  // Nothing (after a message) when no calendar file was found or the progress cannot
  // be shown.
  std::optional<ImportSummary> Run();

 private:
  // Each event the parser accepts: an override waits for the end of its calendar,
  // where its series is known; a plain list of RDATE values without a rule becomes
  // one item a date.
  ImportFlow AddEvent(const ParsedEvent& event) override;
  // The calendar's overrides, on their series or, without one, as items of their own.
  ImportFlow EndCalendar() override;

  // Parses one file, or tells the user that it cannot be read.
  ImportFlow ImportFile(CalendarFile& file);
  ImportFlow AddPlainEvent(const ParsedEvent& event);
  ImportFlow AddDryRunEvent(const ParsedEvent& event);
  ImportFlow AddItem(const ParsedEvent& event);
  ImportFlow StoreItem(const ParsedEvent& event);
  ImportFlow ApplyOverride(const ParsedEvent& event, const SeriesOfFile& series);
  void NoteSeries(const ParsedEvent& event, SeriesOfFile::State state,
                  std::shared_ptr<outlook::AppointmentItem> item = nullptr);
  // The progress after an item.
  ImportFlow ItemDone();

  const ImportOptions& options_;
  const std::optional<ExportFilter>& filter_;
  RunInterface& ui_;
  LumoCharConverter& converter_;
  ParsedEventSink* dryRun_;

  FileInHand file_;
  ItemBuilder builder_;
  ConflictFinder conflicts_;
  OverrideQueue overrides_;
  ImportCounts counts_;
  int32_t unreadable_ = 0;
  RunProgress* progress_ = nullptr;
};

}  // namespace mirelo
