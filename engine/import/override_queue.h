#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/import/parsed_event.h"

namespace mirelo {

namespace outlook {
class AppointmentItem;
}

// A recurring event of the file in hand, which the file's overrides change.
struct SeriesOfFile {
  enum class State { kStored, kSkipped, kFailed };
  State state = State::kFailed;
  std::shared_ptr<outlook::AppointmentItem> item;  // kStored
  std::string targetKey;                           // the zone whose wall clock it keeps
};

// iCalendar writes a changed occurrence of a series as an event of its own with the
// series' UID and a RECURRENCE-ID. Such overrides wait here for the end of their
// calendar, when every series of the file is known by its UID.
class OverrideQueue {
 public:
  void Hold(const ParsedEvent& override) { held_.push_back(override); }
  // The overrides held so far, in the order read; none are held afterwards.
  std::vector<ParsedEvent> TakeHeld();
  // What became of a recurring event with a UID.
  void NoteSeries(const ParsedEvent& event, SeriesOfFile series);
  // The series of a UID, when the file has one.
  const SeriesOfFile* SeriesOf(const std::string& uid) const;
  // Overrides apply to the series of their own file only.
  void Clear();

 private:
  std::map<std::string, SeriesOfFile> series_;
  std::vector<ParsedEvent> held_;
};

// A changed occurrence that an iCalendar file writes as an event of its own.
bool IsOverride(const ParsedEvent& event);

}  // namespace mirelo
