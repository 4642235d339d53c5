#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/time_zone_rule.h"
#include "store/item_record.h"
#include "store/recurrence_record.h"

namespace mirelo::store {

// One occurrence: its scheduled start (wall clock of the item's zone) and its
// actual times in UTC.
struct Occurrence {
  int64_t originalStart = 0;
  double startUtc = 0;
  double endUtc = 0;
  bool changed = false;  // a moved or changed occurrence (an exception)
};

// A recurring master seen as its occurrences. Holds copies of what it needs, so the
// item may change afterwards without disturbing a walk in progress.
class Series {
 public:
  // `master` must carry a recurrence.
  Series(const ItemRecord& master, const TimeZoneRule& zone);

  const RecurrenceRecord& Pattern() const { return pattern_; }
  const TimeZoneRule& Zone() const { return zone_; }
  double ToUtc(int64_t localSeconds) const;
  int64_t ToLocal(double utc) const;

  // The occurrence scheduled on `day` by the pattern, as it is now (moved or not);
  // nullopt when the pattern does not fall on it or it was deleted.
  std::optional<Occurrence> OnDay(int64_t day) const;
  // The exception of the occurrence scheduled at `originalStart`, if any.
  const ExceptionRecord* FindException(int64_t originalStart) const;

  // Occurrences in order of their actual start, from about `fromUtc` on (a day's
  // margin earlier; callers compare exactly). The work of each step does not depend
  // on how far the walk is from the start of the series.
  class Cursor {
   public:
    Cursor(const Series& series, double fromUtc);
    std::optional<Occurrence> Next();

   private:
    void AdvanceScheduled();
    const Series& series_;
    std::optional<Occurrence> scheduled_;
    int64_t nextDay_ = 0;
    size_t moved_ = 0;  // index into the series' moved occurrences
  };

 private:
  Occurrence Scheduled(int64_t day) const;

  RecurrenceRecord pattern_;
  TimeZoneRule zone_;
  int64_t timeOfDay_ = 0;
  bool allDay_ = false;
  int64_t duration_ = 0;           // wall-clock seconds for an all-day series
  std::vector<Occurrence> moved_;  // by actual start
};

}  // namespace mirelo::store
