#pragma once

#include <memory>
#include <optional>
#include <queue>
#include <vector>

#include "engine/core/outlook/item.h"
#include "engine/core/time_zone_rule.h"
#include "store/item_core.h"
#include "store/item_repository.h"
#include "store/restriction.h"
#include "store/series.h"

namespace mirelo::store {

// The stored UTC starts that can meet the restriction's Start terms, which compare
// local minutes of the system zone; the exact comparison happens on each candidate.
StartBounds UtcStartBounds(const Restriction& restriction, const TimeZoneRule& system);

// The items of a collection with their recurrences: plain items and every
// occurrence of every series, in order of start, each handed out as an item of its
// own. Lazy: each series keeps a cursor, so a walk over a range of a series that
// never ends costs what the range holds. Without an upper bound on Start in the
// restriction, a walk over a series without end ends only at the last date a
// pattern reaches, as in Outlook.
class OccurrenceWalk {
 public:
  OccurrenceWalk(std::shared_ptr<StoreContext> context, const std::vector<ItemSummary>& items,
                 const Restriction* restriction);
  std::shared_ptr<outlook::Item> Next();

 private:
  struct SeriesSource {
    std::shared_ptr<ItemCore> master;
    std::unique_ptr<Series> series;
    std::unique_ptr<Series::Cursor> cursor;
    std::optional<Occurrence> pending;
  };
  struct Candidate {
    int64_t start;  // linear seconds, UTC
    size_t source;  // index into series_, or kPlain
    bool operator>(const Candidate& other) const {
      return start != other.start ? start > other.start : source > other.source;
    }
  };
  static constexpr size_t kPlain = static_cast<size_t>(-1);

  void PushSeries(size_t index);
  void PushPlain();
  bool Accepts(double startUtc, double endUtc, const std::u16string& subject) const;

  std::shared_ptr<StoreContext> context_;
  const Restriction* restriction_;
  TimeZoneRule system_;
  std::optional<int64_t> lastUtc_;  // nothing starts after this (with a day's margin)
  std::vector<ItemSummary> plain_;
  size_t nextPlain_ = 0;
  std::vector<SeriesSource> series_;
  std::priority_queue<Candidate, std::vector<Candidate>, std::greater<>> queue_;
};

}  // namespace mirelo::store
