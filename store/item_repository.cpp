/*
 * Maps ItemRecord to and from the items table and its child tables for recurrence, exceptions and
 * attachments, and answers the folder listings built on them. LoadItem reads one row, taking
 * properties and recipients from the packed blob columns or from the older per-row tables as the
 * context's packedItems says, and loads attachments and the series only when the row reports them.
 * SaveItem works in one transaction: a new record is inserted whole, and a stored one is either
 * diffed against the snapshot passed in or rewritten with its children replaced. Listings build
 * their SQL from optional clauses and bind parameters in the same order.
 */
#include "store/item_repository.h"

#include <sqlite3.h>

#include <algorithm>
#include <map>

#include "engine/core/outlook/com_error.h"
#include "platform/utf.h"
#include "store/item_child_rows.h"
#include "store/packed_properties.h"
#include "store/packed_recipients.h"
#include "store/series_span.h"

namespace mirelo::store {
namespace {

std::string Utf8(const std::u16string& text) { return platform::ToUtf8(text); }

// The columns of an item's row in every schema since 2; from 6 its properties and
// recipients follow (see schema.cpp).
constexpr const char* kRowColumns =
    "folder_id, item_type, subject, body, location, resources, categories, start_utc, end_utc, "
    "all_day, reminder_set, reminder_minutes, sensitivity, importance, busy_status, "
    "meeting_status";

// Packed puts the two blob columns after the sixteen row columns, at result columns 16 and 17 and
// at parameters 17 and 18.
std::string ItemColumns(bool packed) {
  return std::string(kRowColumns) + (packed ? ", properties, recipients" : "");
}

// Parameters follow ItemColumns(true) and UpdateItemRow's SET list; both writes always bind the
// packed blobs, whatever format rows are read in.
void BindItem(Statement& statement, const ItemRecord& r) {
  statement.Bind(1, r.folderId)
      .Bind(2, static_cast<int64_t>(r.type))
      .Bind(3, Utf8(r.subject))
      .Bind(4, Utf8(r.body))
      .Bind(5, Utf8(r.location))
      .Bind(6, Utf8(r.resources))
      .Bind(7, Utf8(r.categories))
      .Bind(8, r.startUtc)
      .Bind(9, r.endUtc)
      .Bind(10, int64_t{r.allDay})
      .Bind(11, int64_t{r.reminderSet})
      .Bind(12, int64_t{r.reminderMinutes})
      .Bind(13, static_cast<int64_t>(r.sensitivity))
      .Bind(14, static_cast<int64_t>(r.importance))
      .Bind(15, static_cast<int64_t>(r.busyStatus))
      .Bind(16, static_cast<int64_t>(r.meetingStatus))
      .BindBlob(17, PackProperties(r.properties))
      .BindBlob(18, PackRecipients(r.recipients));
}

// NULL reads as nullopt and an empty string as empty text, so an exception field left unset stays
// distinct from one set empty.
std::optional<std::u16string> OptionalText(const Statement& statement, int column) {
  if (statement.IsNull(column)) return std::nullopt;
  return platform::FromUtf8(statement.Text(column));
}

std::optional<int32_t> OptionalInt(const Statement& statement, int column) {
  if (statement.IsNull(column)) return std::nullopt;
  return static_cast<int32_t>(statement.Int(column));
}

// The inverse of OptionalText and OptionalInt: nullopt is stored as NULL.
void BindOptional(Statement& statement, int index, const std::optional<std::u16string>& text) {
  if (text) {
    statement.Bind(index, Utf8(*text));
  } else {
    statement.BindNull(index);
  }
}

void BindOptional(Statement& statement, int index, const std::optional<int32_t>& number) {
  if (number) {
    statement.Bind(index, int64_t{*number});
  } else {
    statement.BindNull(index);
  }
}

// Reads six columns from `first` on (subject, location, body, reminder_set, reminder_minutes,
// busy_status), the order of the wide SELECT below, where first is 4.
OccurrenceFields LoadOccurrenceFields(const Statement& exceptions, int first) {
  OccurrenceFields fields;
  fields.subject = OptionalText(exceptions, first);
  fields.location = OptionalText(exceptions, first + 1);
  fields.body = OptionalText(exceptions, first + 2);
  if (const auto set = OptionalInt(exceptions, first + 3)) fields.reminderSet = *set != 0;
  fields.reminderMinutes = OptionalInt(exceptions, first + 4);
  if (const auto busy = OptionalInt(exceptions, first + 5))
    fields.busyStatus = static_cast<outlook::BusyStatus>(*busy);
  return fields;
}

// Returns nullopt when the item has no pattern row. With occurrenceFields false, only the four
// timing columns of each exception are read and its fields stay unset.
std::optional<RecurrenceRecord> LoadRecurrence(Database& db, int64_t row, bool occurrenceFields) {
  Statement pattern(db,
                    "SELECT recurrence_type, interval, day_of_week_mask, day_of_month, instance, "
                    "month_of_year, start_day, end_day, occurrences, no_end FROM recurrence "
                    "WHERE item_id = ?");
  pattern.Bind(1, row);
  if (!pattern.Step()) return std::nullopt;
  RecurrenceRecord p;
  p.type = static_cast<outlook::RecurrenceType>(pattern.Int(0));
  p.interval = static_cast<int32_t>(pattern.Int(1));
  p.dayOfWeekMask = static_cast<int32_t>(pattern.Int(2));
  p.dayOfMonth = static_cast<int32_t>(pattern.Int(3));
  p.instance = static_cast<int32_t>(pattern.Int(4));
  p.monthOfYear = static_cast<int32_t>(pattern.Int(5));
  p.startDay = pattern.Int(6);
  p.endDay = pattern.Int(7);
  p.occurrences = static_cast<int32_t>(pattern.Int(8));
  p.noEnd = pattern.Int(9) != 0;
  Statement exceptions(db, occurrenceFields
                               ? "SELECT original_start, deleted, start, end, subject, location, "
                                 "body, reminder_set, reminder_minutes, busy_status FROM "
                                 "recurrence_exceptions WHERE item_id = ? ORDER BY original_start"
                               : "SELECT original_start, deleted, start, end FROM "
                                 "recurrence_exceptions WHERE item_id = ? ORDER BY original_start");
  // Exceptions come ordered by original_start, the key UpdateRecurrence also matches stored and
  // new exceptions by.
  exceptions.Bind(1, row);
  while (exceptions.Step()) {
    p.exceptions.push_back(
        {exceptions.Int(0), exceptions.Int(1) != 0, exceptions.Int(2), exceptions.Int(3),
         occurrenceFields ? LoadOccurrenceFields(exceptions, 4) : OccurrenceFields{}});
  }
  return p;
}

// Binds the pattern's columns 1 to 10 and its span as 11 and 12.
void BindPattern(Statement& statement, const RecurrenceRecord& p) {
  statement.Bind(1, static_cast<int64_t>(p.type))
      .Bind(2, int64_t{p.interval})
      .Bind(3, int64_t{p.dayOfWeekMask})
      .Bind(4, int64_t{p.dayOfMonth})
      .Bind(5, int64_t{p.instance})
      .Bind(6, int64_t{p.monthOfYear})
      .Bind(7, p.startDay)
      .Bind(8, p.endDay)
      .Bind(9, int64_t{p.occurrences})
      .Bind(10, int64_t{p.noEnd});
  // A span with no last day binds NULL, which the range query in ItemSummaries reads as a series
  // without end.
  const SeriesSpan span = SpanOf(p);
  statement.Bind(11, span.firstDay);
  if (span.lastDay) {
    statement.Bind(12, *span.lastDay);
  } else {
    statement.BindNull(12);
  }
}

// Exceptions are left out here because UpdateRecurrence diffs them one by one.
bool SamePattern(const RecurrenceRecord& a, const RecurrenceRecord& b) {
  return a.type == b.type && a.interval == b.interval && a.dayOfWeekMask == b.dayOfWeekMask &&
         a.dayOfMonth == b.dayOfMonth && a.instance == b.instance &&
         a.monthOfYear == b.monthOfYear && a.startDay == b.startDay && a.endDay == b.endDay &&
         a.occurrences == b.occurrences && a.noEnd == b.noEnd;
}

// Inserts or replaces the one row of an exception.
void WriteException(Database& db, int64_t row, const ExceptionRecord& e) {
  Statement exception(db,
                      "INSERT OR REPLACE INTO recurrence_exceptions(item_id, original_start, "
                      "deleted, start, end, subject, location, body, reminder_set, "
                      "reminder_minutes, busy_status) VALUES(?,?,?,?,?,?,?,?,?,?,?)");
  exception.Bind(1, row).Bind(2, e.originalStart).Bind(3, int64_t{e.deleted}).Bind(4, e.start);
  exception.Bind(5, e.end);
  BindOptional(exception, 6, e.fields.subject);
  BindOptional(exception, 7, e.fields.location);
  BindOptional(exception, 8, e.fields.body);
  const auto set = e.fields.reminderSet;
  // The three-state reminder flag becomes 1, 0 or NULL.
  BindOptional(exception, 9, set ? std::optional<int32_t>(*set ? 1 : 0) : std::nullopt);
  BindOptional(exception, 10, e.fields.reminderMinutes);
  const auto busy = e.fields.busyStatus;
  BindOptional(exception, 11,
               busy ? std::optional<int32_t>(static_cast<int32_t>(*busy)) : std::nullopt);
  exception.Run();
}

void InsertRecurrence(Database& db, int64_t row, const RecurrenceRecord& p) {
  Statement pattern(db,
                    "INSERT INTO recurrence(recurrence_type, interval, day_of_week_mask, "
                    "day_of_month, instance, month_of_year, start_day, end_day, occurrences, "
                    "no_end, first_day, last_day, item_id) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?)");
  BindPattern(pattern, p);
  // item_id is the thirteenth column so that BindPattern's twelve parameters serve both this
  // insert and the UPDATE, whose WHERE item_id is also parameter 13.
  pattern.Bind(13, row).Run();
  for (const auto& e : p.exceptions) WriteException(db, row, e);
}

// Writes what differs between a series as stored and as it is now. Deleting one
// occurrence of a long series then costs one row, not the whole series again.
void UpdateRecurrence(Database& db, int64_t row, const RecurrenceRecord& stored,
                      const RecurrenceRecord& p) {
  // The pattern row is rewritten only when a pattern field or its derived span changed.
  if (!SamePattern(stored, p) || SpanOf(stored) != SpanOf(p)) {
    Statement pattern(db,
                      "UPDATE recurrence SET recurrence_type=?, interval=?, day_of_week_mask=?, "
                      "day_of_month=?, instance=?, month_of_year=?, start_day=?, end_day=?, "
                      "occurrences=?, no_end=?, first_day=?, last_day=? WHERE item_id=?");
    BindPattern(pattern, p);
    pattern.Bind(13, row).Run();
  }
  // Stored exceptions keyed by original start; each new exception consumes its match, so what
  // remains afterwards was removed. Example: stored at 10 and 20, new at 10 unchanged and at 30;
  // only 30 is written and only 20 deleted.
  std::map<int64_t, const ExceptionRecord*> before;
  for (const auto& e : stored.exceptions) before[e.originalStart] = &e;
  for (const auto& e : p.exceptions) {
    const auto old = before.find(e.originalStart);
    // A new start, or the same start with any field different, is written; equal ones cost
    // nothing.
    if (old == before.end() || !(*old->second == e)) WriteException(db, row, e);
    if (old != before.end()) before.erase(old);
  }
  for (const auto& [originalStart, gone] : before) {
    Statement remove(db,
                     "DELETE FROM recurrence_exceptions WHERE item_id = ? AND original_start = ?");
    remove.Bind(1, row).Bind(2, originalStart).Run();
  }
}

// Positions count from 1 in vector order, which LoadItem's ORDER BY position restores; Reset lets
// one prepared statement insert every attachment.
void InsertAttachments(Database& db, int64_t row,
                       const std::vector<AttachmentRecord>& attachments) {
  Statement attachment(
      db, "INSERT INTO attachments(item_id, position, file_name, content) VALUES(?,?,?,?)");
  for (size_t i = 0; i < attachments.size(); ++i) {
    attachment.Reset();
    attachment.Bind(1, row)
        .Bind(2, static_cast<int64_t>(i + 1))
        .Bind(3, Utf8(attachments[i].fileName))
        .BindBlob(4, attachments[i].content)
        .Run();
  }
}

void ClearChildren(Database& db, int64_t row, const char* table) {
  Statement clear(db, std::string("DELETE FROM ") + table + " WHERE item_id = ?");
  clear.Bind(1, row).Run();
}

// Compares exactly what UpdateItemRow writes; rowId, attachments and recurrence are diffed
// elsewhere.
bool SameItemRow(const ItemRecord& a, const ItemRecord& b) {
  return a.folderId == b.folderId && a.type == b.type && a.subject == b.subject &&
         a.body == b.body && a.location == b.location && a.resources == b.resources &&
         a.categories == b.categories && a.startUtc == b.startUtc && a.endUtc == b.endUtc &&
         a.allDay == b.allDay && a.reminderSet == b.reminderSet &&
         a.reminderMinutes == b.reminderMinutes && a.sensitivity == b.sensitivity &&
         a.importance == b.importance && a.busyStatus == b.busyStatus &&
         a.meetingStatus == b.meetingStatus && a.properties == b.properties &&
         a.recipients == b.recipients;
}

// The id is read right after the insert, before any child row is inserted and moves LastInsertId.
int64_t InsertItemRow(Database& db, const ItemRecord& r) {
  Statement insert(db, "INSERT INTO items(" + ItemColumns(true) +
                           ") VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
  BindItem(insert, r);
  insert.Run();
  return db.LastInsertId();
}

void UpdateItemRow(Database& db, const ItemRecord& r) {
  Statement update(db,
                   "UPDATE items SET folder_id=?, item_type=?, subject=?, body=?, location=?, "
                   "resources=?, categories=?, start_utc=?, end_utc=?, all_day=?, "
                   "reminder_set=?, reminder_minutes=?, sensitivity=?, importance=?, "
                   "busy_status=?, meeting_status=?, properties=?, recipients=? WHERE id=?");
  BindItem(update, r);
  // The row id follows the eighteen bound columns as the WHERE parameter.
  update.Bind(19, r.rowId);
  update.Run();
  // No changed row means no row with this id exists any more, so the save fails rather than
  // writing nothing.
  if (sqlite3_changes(db.Handle()) == 0)
    throw outlook::ComError(outlook::kMapiObjectDeleted, u"The item has been moved or deleted.");
}

// Used when nothing in the row changed, so saving a deleted item still fails as an update would.
void CheckItemRow(Database& db, int64_t row) {
  Statement exists(db, "SELECT 1 FROM items WHERE id = ?");
  exists.Bind(1, row);
  if (!exists.Step())
    throw outlook::ComError(outlook::kMapiObjectDeleted, u"The item has been moved or deleted.");
}

void InsertChildren(Database& db, int64_t row, const ItemRecord& r) {
  InsertAttachments(db, row, r.attachments);
  if (r.recurrence) InsertRecurrence(db, row, *r.recurrence);
}

// Used without a matching snapshot: the row is updated, and the attachments and the pattern row
// are dropped and inserted again from the record.
void RewriteItem(Database& db, const ItemRecord& r) {
  UpdateItemRow(db, r);
  for (const char* table : {"recurrence", "attachments"}) ClearChildren(db, r.rowId, table);
  InsertChildren(db, r.rowId, r);
}

// Writes only what changed between the snapshot and the record; the row is at least checked for
// existence, so a deleted item never saves silently.
void UpdateItem(Database& db, const ItemRecord& stored, const ItemRecord& r) {
  const int64_t row = r.rowId;
  if (SameItemRow(stored, r)) {
    CheckItemRow(db, row);
  } else {
    UpdateItemRow(db, r);
  }
  if (stored.attachments != r.attachments) {
    ClearChildren(db, row, "attachments");
    InsertAttachments(db, row, r.attachments);
  }
  // Equal recurrence, exceptions included, needs no write; otherwise the pattern was removed,
  // added or changed in place.
  if (stored.recurrence == r.recurrence) return;
  if (!r.recurrence) {
    ClearChildren(db, row, "recurrence");
  } else if (!stored.recurrence) {
    InsertRecurrence(db, row, *r.recurrence);
  } else {
    UpdateRecurrence(db, row, *stored.recurrence, *r.recurrence);
  }
}

}  // namespace

ItemRecord LoadItem(StoreContext& context, int64_t row) {
  Database& db = context.database;
  // Whether a series or attachments are there comes with the item: most items have
  // neither to load.
  const auto select = [](bool packed) {
    return "SELECT " + ItemColumns(packed) +
           ", EXISTS(SELECT 1 FROM recurrence WHERE recurrence.item_id = items.id), "
           "EXISTS(SELECT 1 FROM attachments WHERE attachments.item_id = items.id) "
           "FROM items WHERE id = ?";
  };
  // Written once: every item read asks for it.
  static const std::string packedSelect = select(true);
  static const std::string rowsSelect = select(false);
  // packedItems picks the column list; both queries end with the two EXISTS flags.
  Statement item(db, context.packedItems ? packedSelect : rowsSelect);
  item.Bind(1, row);
  // A missing row is not-found here, while saving or deleting a missing row reports the object
  // deleted.
  if (!item.Step())
    throw outlook::ComError(outlook::kMapiNotFound, u"The item has been moved or deleted.");
  ItemRecord r;
  r.rowId = row;
  r.folderId = item.Int(0);
  r.type = static_cast<outlook::ItemType>(item.Int(1));
  r.subject = platform::FromUtf8(item.Text(2));
  r.body = platform::FromUtf8(item.Text(3));
  r.location = platform::FromUtf8(item.Text(4));
  r.resources = platform::FromUtf8(item.Text(5));
  r.categories = platform::FromUtf8(item.Text(6));
  r.startUtc = item.Real(7);
  r.endUtc = item.Real(8);
  r.allDay = item.Int(9) != 0;
  r.reminderSet = item.Int(10) != 0;
  r.reminderMinutes = static_cast<int32_t>(item.Int(11));
  r.sensitivity = static_cast<outlook::Sensitivity>(item.Int(12));
  r.importance = static_cast<outlook::Importance>(item.Int(13));
  r.busyStatus = static_cast<outlook::BusyStatus>(item.Int(14));
  r.meetingStatus = static_cast<outlook::MeetingStatus>(item.Int(15));
  if (context.packedItems) {
    r.properties = UnpackProperties(item.Blob(16));
    r.recipients = UnpackRecipients(item.Blob(17));
  } else {
    r.properties = LoadPropertyRows(db, row);
    r.recipients = LoadRecipientRows(db, row);
  }
  // The flags follow the item columns: 16 row columns plus 2 blobs put them at 18 and 19 when
  // packed, and at 16 and 17 otherwise.
  const int flags = context.packedItems ? 18 : 16;
  const bool recurring = item.Int(flags) != 0;
  if (item.Int(flags + 1) != 0) {
    Statement attachments(
        db, "SELECT file_name, content FROM attachments WHERE item_id = ? ORDER BY position");
    attachments.Bind(1, row);
    while (attachments.Step())
      r.attachments.push_back({platform::FromUtf8(attachments.Text(0)), attachments.Blob(1)});
  }
  if (recurring) r.recurrence = LoadRecurrence(db, row, context.occurrenceFields);
  return r;
}

// Writes the record in one transaction; the snapshot is used only when it is of the same row,
// otherwise the item is rewritten whole.
void SaveItem(StoreContext& context, ItemRecord& r, const ItemRecord* stored) {
  Database& db = context.database;
  Transaction transaction(db);
  if (r.rowId == 0) {
    const int64_t row = InsertItemRow(db, r);
    InsertChildren(db, row, r);
    transaction.Commit();
    // rowId is set only after Commit returns, so a failed insert leaves the record new and a later
    // Save inserts again.
    r.rowId = row;
  } else {
    if (stored && stored->rowId == r.rowId) {
      UpdateItem(db, *stored, r);
    } else {
      RewriteItem(db, r);
    }
    transaction.Commit();
  }
  // The generation rises only after a successful commit; an exception skips it.
  ++context.generation;
}

void DeleteItem(StoreContext& context, int64_t row) {
  Transaction transaction(context.database);
  Statement remove(context.database, "DELETE FROM items WHERE id = ?");
  remove.Bind(1, row).Run();
  // Read before Commit; the commit and the generation bump happen even when no row matched, and
  // only then is the error thrown.
  const bool gone = sqlite3_changes(context.database.Handle()) != 0;
  transaction.Commit();
  ++context.generation;
  if (!gone)
    throw outlook::ComError(outlook::kMapiObjectDeleted, u"The item has been moved or deleted.");
}

namespace {

// A stored date as a point on a line. Before 1899-12-30 an OLE date is negative but
// its fraction counts forward from the start of its day (-1.25 is 06:00 of
// 1899-12-29, after -1.0), so the raw numbers do not sort in time: the day, cut
// toward zero, plus the time of day does.
std::string LinearDate(const char* column) {
  const std::string c = column;
  // Example: -1.25 becomes -1 + 0.25 = -0.75, so it sorts after -1.0; non-negative dates pass
  // through unchanged.
  return "(CASE WHEN " + c + " < 0 THEN CAST(" + c + " AS INTEGER) + abs(" + c + " - CAST(" + c +
         " AS INTEGER)) ELSE " + c + " END)";
}

// Added sorts by id alone; the other orders sort by their key, then by id ascending even when the
// key is descending, so Start descending gives ORDER BY the linear start DESC, items.id.
std::string OrderBy(ItemOrder order, bool descending) {
  std::string sql = " ORDER BY ";
  switch (order) {
    case ItemOrder::Added: break;
    case ItemOrder::Start: sql += LinearDate("start_utc"); break;
    case ItemOrder::End: sql += LinearDate("end_utc"); break;
    case ItemOrder::Subject: sql += "subject"; break;
  }
  if (order != ItemOrder::Added) sql += descending ? " DESC, " : ", ";
  sql += descending && order == ItemOrder::Added ? "items.id DESC" : "items.id";
  return sql;
}

}  // namespace

std::vector<ItemSummary> ItemSummaries(StoreContext& context, int64_t folderId, ItemOrder order,
                                       bool descending, const SummaryFilter& filter) {
  // The index on the start serves a bound only where the stored number is the
  // linear date: from 1899-12-31 on. A bound before that is left to the caller's
  // exact comparison.
  const StartBounds& starts = filter.starts;
  // A missing bound, or one below 1, adds no clause, so those rows still come back for the caller
  // to filter.
  const bool fromFirst = starts.firstUtc && *starts.firstUtc >= 1;
  const bool toLast = starts.lastUtc && *starts.lastUtc >= 1;
  const auto& days = filter.seriesDays;
  // Day bounds on series apply only when the context's seriesSpans is set; otherwise every series
  // in the folder is returned for the caller to test.
  const bool spanned = filter.kind == SummaryFilter::Kind::kSeries && context.seriesSpans &&
                       (days.first || days.last);
  // Series of any subject in a range are found from the index of spans, never through
  // every item of the folder; those of one subject from the index of subjects.
  std::string sql =
      spanned && !filter.foldedSubject
          ? "SELECT items.id, start_utc, end_utc, subject, 1 FROM recurrence CROSS JOIN items "
            "ON items.id = recurrence.item_id WHERE folder_id = ?"
          : "SELECT items.id, start_utc, end_utc, subject, recurrence.item_id IS NOT NULL FROM "
            "items LEFT JOIN recurrence ON recurrence.item_id = items.id WHERE folder_id = ?";
  // The fifth column is 1 for a series in both forms: a constant after the cross join, a test
  // after the left join.
  if (filter.kind == SummaryFilter::Kind::kPlain) sql += " AND recurrence.item_id IS NULL";
  if (filter.kind == SummaryFilter::Kind::kSeries) sql += " AND recurrence.item_id IS NOT NULL";
  if (fromFirst) sql += " AND start_utc >= ?";
  if (toLast) sql += " AND start_utc <= ?";
  if (filter.foldedSubject) sql += " AND mirelo_fold(subject) = ?";
  // A series whose last_day is NULL has no end and passes any first-day bound.
  if (spanned && days.first)
    sql += " AND (recurrence.last_day IS NULL OR recurrence.last_day >= ?)";
  if (spanned && days.last) sql += " AND recurrence.first_day <= ?";
  sql += OrderBy(order, descending);
  Statement rows(context.database, sql);
  // Parameters are bound in the order the clauses were appended: a plain filter with firstUtc
  // 45000 binds folderId as 1 and 45000 as 2.
  int parameter = 1;
  rows.Bind(parameter++, folderId);
  if (fromFirst) rows.Bind(parameter++, *starts.firstUtc);
  if (toLast) rows.Bind(parameter++, *starts.lastUtc);
  if (filter.foldedSubject) rows.Bind(parameter++, Utf8(*filter.foldedSubject));
  if (spanned && days.first) rows.Bind(parameter++, *days.first);
  if (spanned && days.last) rows.Bind(parameter++, *days.last);
  std::vector<ItemSummary> summaries;
  while (rows.Step())
    summaries.push_back({rows.Int(0), rows.Real(1), rows.Real(2), platform::FromUtf8(rows.Text(3)),
                         rows.Int(4) != 0});
  return summaries;
}

// Returns nothing when the context lacks occurrenceFields. DISTINCT lists a series once even when
// several of its exceptions share the subject, and the subject returned is the master's.
std::vector<ItemSummary> SeriesWithOccurrenceSubject(StoreContext& context, int64_t folderId,
                                                     const std::u16string& foldedSubject) {
  std::vector<ItemSummary> summaries;
  if (!context.occurrenceFields) return summaries;
  // CROSS JOIN keeps this order: from the few exceptions of the subject to their
  // items, never through every item of the folder.
  Statement rows(
      context.database,
      "SELECT DISTINCT items.id, start_utc, end_utc, items.subject FROM "
      "recurrence_exceptions CROSS JOIN items ON items.id = recurrence_exceptions.item_id "
      "WHERE recurrence_exceptions.subject IS NOT NULL AND "
      "mirelo_fold(recurrence_exceptions.subject) = ? AND folder_id = ?");
  rows.Bind(1, Utf8(foldedSubject)).Bind(2, folderId);
  while (rows.Step())
    summaries.push_back(
        {rows.Int(0), rows.Real(1), rows.Real(2), platform::FromUtf8(rows.Text(3)), true});
  return summaries;
}

std::vector<int64_t> ItemRows(StoreContext& context, int64_t folderId, ItemOrder order,
                              bool descending) {
  // Ids only, with no filter, in the same orders as ItemSummaries.
  const std::string sql = "SELECT id FROM items WHERE folder_id = ?" + OrderBy(order, descending);
  Statement rows(context.database, sql);
  rows.Bind(1, folderId);
  std::vector<int64_t> ids;
  while (rows.Step()) ids.push_back(rows.Int(0));
  return ids;
}

}  // namespace mirelo::store
