/*
 * Overrides of a calendar wait here in reading order beside a map from UID to what became of each
 * series; TakeHeld hands them over and empties the queue, and Clear resets both for the next file.
 */
#include "engine/import/override_queue.h"

namespace mirelo {

std::vector<ParsedEvent> OverrideQueue::TakeHeld() {
  std::vector<ParsedEvent> held;
  held.swap(held_);
  return held;
}

void OverrideQueue::NoteSeries(const ParsedEvent& event, SeriesOfFile series) {
  if (!event.Rule.RecurrenceType || event.Uid.empty()) return;
  series_[event.Uid] = std::move(series);
}

const SeriesOfFile* OverrideQueue::SeriesOf(const std::string& uid) const {
  const auto found = series_.find(uid);
  return found == series_.end() ? nullptr : &found->second;
}

void OverrideQueue::Clear() {
  series_.clear();
  held_.clear();
}

bool IsOverride(const ParsedEvent& event) {
  return !event.RecurrenceId.empty() && !event.Uid.empty();
}

}  // namespace mirelo
