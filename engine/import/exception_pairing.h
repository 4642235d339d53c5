#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/ole_date.h"

namespace mirelo {

// A date of a series' EXDATE or RDATE list, on the way to becoming a deleted or a
// moved occurrence.
struct ExceptionDate {
  enum Kind : int32_t { kPaired = 0, kExDate = 1, kRDate = 2 };
  OleDate date = 0;
  int32_t kind = kExDate;
};

// An occurrence that a file moved: the date the pattern gives it and its new start.
struct OccurrenceMove {
  OleDate from = 0;
  OleDate to = 0;
  bool operator==(const OccurrenceMove&) const = default;
};

// What a series' EXDATE and RDATE lists do to its occurrences.
struct ExceptionLists {
  std::vector<OleDate> deleted;
  std::vector<OccurrenceMove> moved;
};

// Orders the list by date. Equal dates keep their order, so an EXDATE stays before an
// RDATE of the same moment (both lists are appended EXDATEs first).
void SortExceptionDates(std::vector<ExceptionDate>& list);

// Reconciles a sorted list with the series' real occurrences (sorted starts between
// the list's first and last date): drops repeated dates and EXDATEs that are no
// occurrence, splits the
// rest where an occurrence lies between two dates (an occurrence is only ever moved
// without passing another one), and pairs each RDATE with the EXDATE it replaces.
// Problems are logged with source "CreateExceptions", each message after
// `description` (the item's, so the log says which series it was).
ExceptionLists PairExceptionDates(std::vector<ExceptionDate> list,
                                  const std::vector<OleDate>& occurrences,
                                  const std::string& description);

}  // namespace mirelo
