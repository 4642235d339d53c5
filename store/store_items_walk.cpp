#include "store/store_items_walk.h"

#include <cstdlib>

#include "engine/core/ole_date.h"
#include "engine/core/outlook/com_error.h"
#include "engine/core/time_zone_conversion.h"
#include "platform/utf.h"
#include "store/database.h"
#include "store/item_factory.h"
#include "store/item_zone.h"
#include "store/recurrence_rules.h"
#include "store/store_occurrence.h"

namespace mirelo::store {
namespace {

int64_t Seconds(double date) { return OleDateToSeconds(date).value_or(0); }

// Whether an occurrence of the series may carry a subject the restriction takes
// though the series' own does not: one changed to a subject of its own.
bool AnOccurrenceMatchesSubject(StoreContext& context, const Restriction& restriction,
                                int64_t row) {
  if (!context.occurrenceFields) return false;
  Statement subjects(context.database,
                     "SELECT subject FROM recurrence_exceptions WHERE item_id = ? AND NOT deleted "
                     "AND subject IS NOT NULL");
  subjects.Bind(1, row);
  while (subjects.Step())
    if (restriction.MatchesSubject(platform::FromUtf8(subjects.Text(0)))) return true;
  return false;
}

// The subject an occurrence shows: its own when it was changed to one.
const std::u16string& SubjectOf(const Series& series, const ItemRecord& master,
                                const Occurrence& occurrence) {
  if (!occurrence.changed) return master.subject;
  const ExceptionRecord* exception = series.FindException(occurrence.originalStart);
  return exception && exception->fields.subject ? *exception->fields.subject : master.subject;
}

}  // namespace

StartBounds UtcStartBounds(const Restriction& restriction, const TimeZoneRule& system) {
  // Local time keeps its distance from UTC but where the clocks change: a local
  // minute lies at most that change away from the UTC time its conversion gives;
  // and the restriction's minutes are rounded.
  const int64_t margin =
      (std::abs(int64_t{system.DaylightBias} - int64_t{system.StandardBias}) + 2) * 60;
  StartBounds bounds;
  if (const auto first = restriction.FirstStartMinute())
    bounds.firstUtc = AddSeconds(LocalToUtc(system, OleDateFromSeconds(*first * 60)), -margin);
  if (const auto last = restriction.LastStartMinute())
    bounds.lastUtc = AddSeconds(LocalToUtc(system, OleDateFromSeconds(*last * 60)), margin);
  return bounds;
}

OccurrenceWalk::OccurrenceWalk(std::shared_ptr<StoreContext> context,
                               const std::vector<ItemSummary>& items,
                               const Restriction* restriction)
    : context_(std::move(context)), restriction_(restriction), system_(SystemZone()) {
  double fromUtc = *MakeOleDate(100, 1, 1);
  if (restriction_) {
    const StartBounds bounds = UtcStartBounds(*restriction_, system_);
    if (bounds.firstUtc) fromUtc = *bounds.firstUtc;
    if (bounds.lastUtc) lastUtc_ = Seconds(*bounds.lastUtc);
  }
  const int64_t from = Seconds(fromUtc);
  for (const auto& item : items) {
    if (!item.recurring) {
      if (Seconds(item.startUtc) >= from) plain_.push_back(item);
      continue;
    }
    // A series of another subject cannot give a single item, unless an occurrence
    // has a subject of its own.
    if (restriction_ && !restriction_->MatchesSubject(item.subject) &&
        !AnOccurrenceMatchesSubject(*context_, *restriction_, item.row))
      continue;
    ItemRecord record;
    try {
      record = LoadItem(*context_, item.row);
    } catch (const outlook::ComError& error) {
      // Removed meanwhile; a store that fails is no reason to pass the series over.
      if (error.Status() != outlook::kMapiNotFound) throw;
      continue;
    }
    if (!record.recurrence) continue;
    SeriesSource source;
    const TimeZoneRule zone = ItemZone(*context_, record);
    source.series = std::make_unique<Series>(record, zone);
    source.cursor = std::make_unique<Series::Cursor>(*source.series, fromUtc);
    source.master = std::make_shared<ItemCore>(context_, std::move(record), true);
    series_.push_back(std::move(source));
  }
  PushPlain();
  for (size_t i = 0; i < series_.size(); ++i) PushSeries(i);
}

void OccurrenceWalk::PushPlain() {
  if (nextPlain_ < plain_.size()) queue_.push({Seconds(plain_[nextPlain_].startUtc), kPlain});
}

void OccurrenceWalk::PushSeries(size_t index) {
  SeriesSource& source = series_[index];
  source.pending = source.cursor->Next();
  if (source.pending) queue_.push({Seconds(source.pending->startUtc), index});
}

bool OccurrenceWalk::Accepts(double startUtc, double endUtc, const std::u16string& subject) const {
  return !restriction_ ||
         restriction_->Matches(UtcToLocal(system_, startUtc), UtcToLocal(system_, endUtc), subject);
}

std::shared_ptr<outlook::Item> OccurrenceWalk::Next() {
  while (!queue_.empty()) {
    const Candidate candidate = queue_.top();
    if (lastUtc_ && candidate.start > *lastUtc_) break;  // everything left starts later
    queue_.pop();
    if (candidate.source == kPlain) {
      const ItemSummary item = plain_[nextPlain_++];
      PushPlain();
      if (!Accepts(item.startUtc, item.endUtc, item.subject)) continue;
      try {
        return OpenItem(context_, item.row);
      } catch (const outlook::ComError& error) {
        if (error.Status() != outlook::kMapiNotFound) throw;
      }
      continue;
    }
    SeriesSource& source = series_[candidate.source];
    const Occurrence occurrence = *source.pending;
    PushSeries(candidate.source);
    if (!Accepts(occurrence.startUtc, occurrence.endUtc,
                 SubjectOf(*source.series, source.master->Record(), occurrence)))
      continue;
    return std::make_shared<StoreOccurrence>(source.master, occurrence);
  }
  return nullptr;
}

}  // namespace mirelo::store
