/*
 * Brings a master appointment record into line with its pattern before it is saved. A
 * non-recurring appointment gets pattern dates equal to its own start and end. A recurring one has
 * its pattern end recomputed and its start shifted onto the first pattern day. Its pattern dates
 * become the UTC moments of local midnight on the first and last days.
 */
#include "store/series_master.h"

#include "engine/core/ole_date.h"
#include "engine/core/outlook/named_properties.h"
#include "engine/core/time_zone_conversion.h"
#include "store/item_zone.h"
#include "store/recurrence_rules.h"

namespace mirelo::store {
namespace {

int64_t Seconds(double date) { return OleDateToSeconds(date).value_or(0); }

void SetDate(const StoreContext& context, ItemRecord& record, int32_t lid, double utc) {
  const uint16_t id = context.named.Find(outlook::kPsetidAppointment, lid);
  // An id of 0 means the store has no mapping for that name, and the property is then left alone.
  if (id != 0) record.properties[id] = outlook::Variant::Date(utc);
}

}  // namespace

void RenewPatternEnd(RecurrenceRecord& pattern) {
  if (pattern.noEnd) return;
  // The last day is the nth pattern day, where n is the occurrence count with a minimum of 1; when
  // no such day exists, it falls back to startDay.
  const auto last = NthPatternDay(pattern, pattern.occurrences < 1 ? 1 : pattern.occurrences);
  pattern.endDay = last ? *last : pattern.startDay;
}

void PrepareMaster(const StoreContext& context, ItemRecord& record) {
  if (record.type != outlook::ItemType::Appointment) return;
  if (!record.recurrence) {
    SetDate(context, record, outlook::kLidPatternStartDate, record.startUtc);
    SetDate(context, record, outlook::kLidPatternEndDate, record.endUtc);
    return;
  }
  RecurrenceRecord& pattern = *record.recurrence;
  const TimeZoneRule zone = ItemZone(context, record);
  const int64_t start = Seconds(UtcToLocal(zone, record.startUtc));
  const int64_t day = DayOfSeconds(start);
  RenewPatternEnd(pattern);
  // For example, a weekly Wednesday pattern on an item starting on a Tuesday gives first - day =
  // 1, so the start moves one day later at the same wall-clock time.
  if (const auto first = NextPatternDay(pattern, pattern.startDay); first && *first != day) {
    const int64_t shift = (*first - day) * kSecondsPerDay;
    // The real length is measured before startUtc is overwritten.
    const int64_t length = Seconds(record.endUtc) - Seconds(record.startUtc);
    const int64_t end = Seconds(UtcToLocal(zone, record.endUtc));
    record.startUtc = LocalToUtc(zone, OleDateFromSeconds(start + shift));
    // An all-day item ends at midnight of its last day, whatever clock change lies
    // between; other items keep their length.
    record.endUtc = record.allDay ? LocalToUtc(zone, OleDateFromSeconds(end + shift))
                                  : AddSeconds(record.startUtc, length);
  }
  const auto midnight = [&](int64_t d) {
    return LocalToUtc(zone, OleDateFromSeconds(d * kSecondsPerDay));
  };
  SetDate(context, record, outlook::kLidPatternStartDate, midnight(pattern.startDay));
  // A series without end reaches Outlook's "no end" moment, 31 August 4500 23:59.
  SetDate(context, record, outlook::kLidPatternEndDate,
          pattern.noEnd ? *MakeOleDate(4500, 8, 31, 23, 59) : midnight(pattern.endDay));
}

}  // namespace mirelo::store
