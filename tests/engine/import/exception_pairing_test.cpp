/*
 * Tests how EXDATE and RDATE entries pair with the occurrences of a weekly series.
 * SortExceptionDates orders the mixed list, and PairExceptionDates then splits it into deleted
 * occurrences and moves from an occurrence to an RDATE, logging with the given prefix the entries
 * it cannot place. Fixed cases pin down the exact pairing and log text. A seeded random run checks
 * that no date is used twice and that only real occurrences are removed.
 */
#include "engine/import/exception_pairing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "tests/engine/import/import_harness.h"

namespace {

using mirelo::ExceptionDate;
using mirelo::OccurrenceMove;
using mirelo::OleDate;

// A time in June 2010; the weekly series below meets on Mondays at 10:00.
OleDate June(int day, int hour = 10, int second = 0) {
  // The result of MakeOleDate is dereferenced directly, so callers pass only real days of the
  // month.
  return *mirelo::MakeOleDate(2010, 6, day, hour, 0, second);
}

// The series' real occurrences, days 7, 14, 21 and 28 at 10:00. These are what PairExceptionDates
// tests each EXDATE against.
const std::vector<OleDate> kMondays = {June(7), June(14), June(21), June(28)};

// In each case, deleted holds the occurrences an EXDATE removes outright, and moved pairs each
// removed occurrence with the RDATE that replaces it.
struct PairingCase {
  const char* name;
  std::vector<OleDate> exDates, rDates;
  std::vector<OleDate> deleted;
  std::vector<OccurrenceMove> moved;
  const char* logged;  // the start of a record the case must leave, or null
};

// Lists are compared as text so that a mismatch prints readable numbers; the order of the dates
// matters.
std::string DateList(const std::vector<OleDate>& dates) {
  std::string text;
  for (const OleDate date : dates) text += std::to_string(date) + " ";
  return text;
}

// The rows show these rules. An EXDATE on an occurrence plus an RDATE before the next occurrence
// is a move, later (14th to 15th) or earlier (14th to 12th). An EXDATE with no RDATE is a
// deletion. An EXDATE on no occurrence, such as the 9th or one 30 seconds off, is dropped. A date
// listed twice counts once.
TEST(ExceptionPairing, PairsEachRDateWithTheExDateItReplaces) {
  // An RDATE left without an EXDATE is dropped and logged. Examples are the 22nd, beyond the 14th
  // that follows the deleted 7th; the 18th, once the 16th has taken the 21st; and the 16th after
  // the 14th has moved to the 15th.
  const std::vector<PairingCase> cases = {
      {"a deletion and a move later",
       {June(7), June(14)},
       {June(15)},
       {June(7)},
       {{June(14), June(15)}},
       nullptr},
      {"only EXDATEs, one of them no occurrence",
       {June(7), June(9), June(21)},
       {},
       {June(7), June(21)},
       {},
       "Item{Subject=S, Start=x} ignoring some wrong dates in EXDATE: ,6/9/2010 10:00:00"},
      {"an occurrence moved earlier", {June(14)}, {June(12)}, {}, {{June(14), June(12)}}, nullptr},
      {"two moves in one group",
       {June(7), June(14)},
       {June(8), June(15)},
       {},
       {{June(7), June(8)}, {June(14), June(15)}},
       nullptr},
      {"an RDATE beyond the next occurrence",
       {June(7)},
       {June(22)},
       {June(7)},
       {},
       "Item{Subject=S, Start=x} Error: missed one or more date in EXDATE beetween dates "
       "(6/22/2010 10:00:00, 6/22/2010 10:00:00)"},
      {"seconds that differ from the occurrence's", {June(14, 10, 30)}, {}, {}, {}, nullptr},
      {"a single entry", {June(21)}, {}, {June(21)}, {}, nullptr},
      {"a date listed twice",
       {June(14), June(14)},
       {June(15), June(15)},
       {},
       {{June(14), June(15)}},
       nullptr},
      {"added dates before a deleted occurrence (more RDATEs than EXDATEs in a group)",
       {June(21)},
       {June(16), June(18)},
       {},
       {{June(21), June(16)}},
       "Item{Subject=S, Start=x} Error: cant find exdate for rdate 6/18/2010 10:00:00"},
      {"an added date after a move",
       {June(14)},
       {June(15), June(16)},
       {},
       {{June(14), June(15)}},
       "Item{Subject=S, Start=x} Error: missed one or more date in EXDATE beetween dates "
       "(6/14/2010 10:00:00, 6/16/2010 10:00:00)"},
      {"a move earlier and a deletion after it in one group",
       {June(14), June(21)},
       {June(13)},
       {June(21)},
       {{June(14), June(13)}},
       nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    mirelo::test::LogEcho log;
    std::vector<ExceptionDate> list;
    for (const OleDate date : c.exDates) list.push_back({date, ExceptionDate::kExDate});
    for (const OleDate date : c.rDates) list.push_back({date, ExceptionDate::kRDate});
    // The entries are pushed as all EXDATEs and then all RDATEs; sorting merges them into date
    // order before pairing.
    mirelo::SortExceptionDates(list);
    const auto lists = mirelo::PairExceptionDates(list, kMondays, "Item{Subject=S, Start=x} ");
    EXPECT_EQ(DateList(lists.deleted), DateList(c.deleted));
    EXPECT_EQ(lists.moved, c.moved);
    // A null logged skips the log check. The record may be at info or error level, and on failure
    // the last record is printed.
    if (c.logged) {
      EXPECT_TRUE(log.Has(mirelo::kLevelInfo, c.logged) || log.Has(mirelo::kLevelError, c.logged))
          << (log.records.empty() ? std::string("nothing logged") : log.records.back().text);
    }
  }
}

// Dates sort ascending, and at the same moment (the 14th) the EXDATE stays ahead of the RDATE.
TEST(ExceptionPairing, SortKeepsAnExDateBeforeAnRDateOfTheSameMoment) {
  std::vector<ExceptionDate> list = {{June(21), ExceptionDate::kExDate},
                                     {June(14), ExceptionDate::kExDate},
                                     {June(14), ExceptionDate::kRDate},
                                     {June(7), ExceptionDate::kRDate}};
  mirelo::SortExceptionDates(list);
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0].date, June(7));
  EXPECT_EQ(list[1].kind, ExceptionDate::kExDate);
  EXPECT_EQ(list[2].kind, ExceptionDate::kRDate);
  EXPECT_EQ(list[3].date, June(21));
}

// Lists of any shape, from a fixed seed: whatever a file holds, each date is used at
// most once, only real occurrences are deleted or moved, and moves go
// to RDATE values.
TEST(ExceptionPairing, AnyListUsesEachDateOnceAndOnlyOccurrences) {
  // The fixed seed makes every round repeatable, and SCOPED_TRACE names the failing round.
  std::mt19937 random(20100607);
  for (int round = 0; round < 2000; ++round) {
    SCOPED_TRACE(round);
    std::vector<ExceptionDate> list;
    std::multiset<double> exDates, rDates;
    // Each round has 0 to 8 entries, so the empty list is tried too.
    const int entries = static_cast<int>(random() % 9);
    for (int i = 0; i < entries; ++i) {
      // Days 1-30 at 10:00, some at another hour: occurrences and dates beside them.
      const OleDate date = June(1 + static_cast<int>(random() % 30), random() % 4 ? 10 : 11);
      // EXDATE and RDATE are equally likely. The multisets record what the list offered, so each
      // result can be checked against it.
      const bool exDate = random() % 2;
      list.push_back({date, exDate ? ExceptionDate::kExDate : ExceptionDate::kRDate});
      (exDate ? exDates : rDates).insert(date);
    }
    mirelo::SortExceptionDates(list);
    mirelo::test::LogEcho quiet;
    const auto lists = mirelo::PairExceptionDates(list, kMondays, "");
    // usedEx gathers every removed occurrence, whether it was deleted or moved from. usedR gathers
    // every RDATE that was moved to.
    std::multiset<double> usedEx, usedR;
    for (const OleDate date : lists.deleted) usedEx.insert(date);
    for (const auto& move : lists.moved) {
      usedEx.insert(move.from);
      usedR.insert(move.to);
    }
    // Each removed date appears once and is one of the four Mondays.
    for (const double date : usedEx) {
      EXPECT_EQ(usedEx.count(date), 1u);
      EXPECT_NE(std::find(kMondays.begin(), kMondays.end(), date), kMondays.end());
    }
    // Each move target appears once and was offered as an RDATE.
    for (const double date : usedR) {
      EXPECT_EQ(usedR.count(date), 1u);
      EXPECT_TRUE(rDates.count(date));
    }
    // Each removed date was also offered as an EXDATE, never made up from an RDATE.
    for (const double date : usedEx) EXPECT_TRUE(exDates.count(date));
  }
}

}  // namespace
