#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "store/item_record.h"
#include "store/store_context.h"

namespace mirelo::store {

// Items as rows. Each write is one transaction: an item is stored whole or not at
// all. SQL failures throw ComError (database.h).
ItemRecord LoadItem(StoreContext& context, int64_t row);
// Inserts (rowId 0, which it then sets) or replaces the item with its properties,
// recipients, attachments and series. Given the item as it was last loaded or saved,
// only what differs from it is written.
void SaveItem(StoreContext& context, ItemRecord& record, const ItemRecord* stored = nullptr);
void DeleteItem(StoreContext& context, int64_t row);

// The order of a collection: by row (the order items were added), or by a column.
enum class ItemOrder { Added, Start, End, Subject };
std::vector<int64_t> ItemRows(StoreContext& context, int64_t folderId, ItemOrder order,
                              bool descending);

// What restrictions and walks over occurrences look at, without loading items.
struct ItemSummary {
  int64_t row = 0;
  double startUtc = 0;
  double endUtc = 0;
  std::u16string subject;
  bool recurring = false;
};
// Stored UTC starts a query keeps, both ends included; open where unset.
struct StartBounds {
  std::optional<double> firstUtc;
  std::optional<double> lastUtc;
};
// Which items a query keeps: by start, by subject (folded, see subject_fold.h), and
// plain items or series only. Each narrows through an index of its own.
// Series are kept by the days they span (series_span.h), which `seriesDays` bounds.
struct SummaryFilter {
  enum class Kind { kAll, kPlain, kSeries };
  StartBounds starts;
  std::optional<std::u16string> foldedSubject;
  Kind kind = Kind::kAll;
  struct DayBounds {
    std::optional<int64_t> first;
    std::optional<int64_t> last;
  };
  DayBounds seriesDays;
};
std::vector<ItemSummary> ItemSummaries(StoreContext& context, int64_t folderId, ItemOrder order,
                                       bool descending, const SummaryFilter& filter = {});
// The series of which a changed occurrence has this subject (folded) of its own.
std::vector<ItemSummary> SeriesWithOccurrenceSubject(StoreContext& context, int64_t folderId,
                                                     const std::u16string& foldedSubject);

}  // namespace mirelo::store
