#include "store/store_items.h"

#include <set>

#include "engine/core/ole_date.h"
#include "engine/core/outlook/com_error.h"
#include "engine/core/system_time_zone.h"
#include "platform/locale_format.h"
#include "store/item_factory.h"
#include "store/item_zone.h"
#include "store/series_span.h"

namespace mirelo::store {

StoreItems::~StoreItems() = default;

void StoreItems::SetIncludeRecurrences(bool value) {
  includeRecurrences_ = value;
  walk_.reset();
}

const std::vector<int64_t>& StoreItems::Rows() {
  if (rowsGeneration_ != context_->generation) {
    if (restriction_) {
      // Without recurrences a series is matched by its master's times.
      rows_.clear();
      SummaryFilter filter;
      filter.starts = UtcStartBounds(*restriction_, SystemZone());
      filter.foldedSubject = restriction_->SubjectEqualTo();
      for (const auto& item : ItemSummaries(*context_, folderId_, order_, descending_, filter))
        if (restriction_->Matches(UtcToLocalSystem(item.startUtc), UtcToLocalSystem(item.endUtc),
                                  item.subject))
          rows_.push_back(item.row);
    } else {
      rows_ = ItemRows(*context_, folderId_, order_, descending_);
    }
    rowsGeneration_ = context_->generation;
  }
  return rows_;
}

int32_t StoreItems::Count() { return static_cast<int32_t>(Rows().size()); }

std::shared_ptr<outlook::Item> StoreItems::Item(int32_t index) {
  const auto& rows = Rows();
  if (index < 1 || static_cast<size_t>(index) > rows.size())
    throw outlook::ComError(outlook::kDispBadIndex, u"Array index out of bounds.");
  return OpenItem(context_, rows[static_cast<size_t>(index - 1)]);
}

std::shared_ptr<outlook::Item> StoreItems::Add(outlook::ItemType type) {
  return NewItem(context_, folderId_, type);
}

std::shared_ptr<outlook::Items> StoreItems::Restrict(const std::u16string& filter) {
  return Restricted(Restriction::Parse(filter, platform::UserDateTimeFormat()));
}

std::shared_ptr<outlook::Items> StoreItems::FindAppointments(
    const outlook::AppointmentMatch& match) {
  return Restricted(Restriction::For(match));
}

std::shared_ptr<outlook::Items> StoreItems::Restricted(Restriction added) const {
  auto restriction = std::make_shared<Restriction>(std::move(added));
  if (restriction_) restriction->Add(*restriction_);
  auto restricted = std::make_shared<StoreItems>(context_, folderId_);
  restricted->order_ = order_;
  restricted->descending_ = descending_;
  restricted->includeRecurrences_ = includeRecurrences_;
  restricted->restriction_ = std::move(restriction);
  return restricted;
}

void StoreItems::Sort(const std::u16string& property, bool descending) {
  std::u16string name = property;
  if (name.size() >= 2 && name.front() == u'[' && name.back() == u']')
    name = name.substr(1, name.size() - 2);
  if (name == u"Start") {
    order_ = ItemOrder::Start;
  } else if (name == u"End") {
    order_ = ItemOrder::End;
  } else if (name == u"Subject") {
    order_ = ItemOrder::Subject;
  } else {
    throw outlook::ComError(outlook::kEInvalidArg, u"Cannot sort by " + property);
  }
  descending_ = descending;
  rowsGeneration_.reset();
  cursor_ = 0;
  walk_.reset();
}

std::vector<ItemSummary> StoreItems::WalkCandidates() {
  if (!restriction_) return ItemSummaries(*context_, folderId_, order_, descending_);
  // Plain items in the restriction's range, in order of start; then the series that
  // the subject allows and whose span of days meets the range, since any of them may
  // have an occurrence in it. The series come in no order (the walk orders their
  // occurrences): a bound on the start, or an order by it, leads SQLite to the index
  // of starts, through nearly every item.
  const auto subject = restriction_->SubjectEqualTo();
  const StartBounds starts = UtcStartBounds(*restriction_, SystemZone());
  SummaryFilter plain;
  plain.starts = starts;
  plain.foldedSubject = subject;
  plain.kind = SummaryFilter::Kind::kPlain;
  auto candidates = ItemSummaries(*context_, folderId_, order_, descending_, plain);
  SummaryFilter spanning;
  spanning.foldedSubject = subject;
  spanning.kind = SummaryFilter::Kind::kSeries;
  if (starts.firstUtc) spanning.seriesDays.first = SpanDayOfUtc(*starts.firstUtc);
  if (starts.lastUtc) spanning.seriesDays.last = SpanDayOfUtc(*starts.lastUtc);
  auto series = ItemSummaries(*context_, folderId_, ItemOrder::Added, false, spanning);
  // A series also answers for the subjects its changed occurrences have of their own.
  if (subject) {
    std::set<int64_t> listed;
    for (const auto& one : series) listed.insert(one.row);
    for (auto& one : SeriesWithOccurrenceSubject(*context_, folderId_, *subject))
      if (listed.insert(one.row).second) series.push_back(std::move(one));
  }
  candidates.insert(candidates.end(), series.begin(), series.end());
  return candidates;
}

std::shared_ptr<outlook::Item> StoreItems::GetFirst() {
  cursor_ = 0;
  walk_.reset();
  if (Expands()) {
    walk_ = std::make_unique<OccurrenceWalk>(context_, WalkCandidates(), restriction_.get());
  }
  return GetNext();
}

std::shared_ptr<outlook::Item> StoreItems::GetNext() {
  if (walk_) return walk_->Next();
  // Items removed meanwhile are passed over rather than failing the walk.
  while (cursor_ < Rows().size()) {
    const int64_t row = Rows()[cursor_++];
    try {
      return OpenItem(context_, row);
    } catch (const outlook::ComError& error) {
      if (error.Status() != outlook::kMapiNotFound) throw;
    }
  }
  return nullptr;
}

}  // namespace mirelo::store
