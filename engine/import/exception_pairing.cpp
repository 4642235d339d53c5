// How a series' EXDATE and RDATE lists become deleted and moved occurrences. Outlook
// writes a moved occurrence as its old date in EXDATE and its new one in RDATE,
// without saying which belongs to which; the pairing finds that out from where the
// series' other occurrences lie.
#include "engine/import/exception_pairing.h"

#include <algorithm>
#include <cstddef>

#include "engine/core/locale_date.h"
#include "engine/core/log.h"
#include "platform/utf.h"

namespace mirelo {
namespace {

constexpr char kSource[] = "CreateExceptions";

int64_t Seconds(OleDate date) { return OleDateToSeconds(date).value_or(0); }

std::string DateText(OleDate date) { return platform::ToUtf8(FormatUserDateTime(date)); }

bool IsOccurrence(int64_t at, const std::vector<int64_t>& occurrences) {
  return std::binary_search(occurrences.begin(), occurrences.end(), at);
}

// Removes the EXDATEs that name no occurrence: a file may carry dates of an older
// version of the pattern, and deleting "nothing" must not pair with a real RDATE.
void DropWrongExDates(std::vector<ExceptionDate>& list, const std::vector<int64_t>& occurrences,
                      const std::string& description) {
  std::string dropped;
  for (size_t i = list.size(); i-- > 0;) {
    if (list[i].kind != ExceptionDate::kExDate) continue;
    if (IsOccurrence(Seconds(list[i].date), occurrences)) continue;
    dropped += "," + DateText(list[i].date);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
  }
  if (!dropped.empty())
    LogInfo(2, kSource, "%signoring some wrong dates in EXDATE: %s", description.c_str(),
            dropped.c_str());
}

// Where each group ends (one past its last entry): an occurrence that lies between
// two neighbouring dates separates them, since a moved occurrence never passes
// another one of its series.
std::vector<size_t> GroupEnds(const std::vector<ExceptionDate>& list,
                              const std::vector<int64_t>& occurrences) {
  std::vector<size_t> ends;
  for (size_t i = 0; i + 1 < list.size(); ++i) {
    const int64_t after = Seconds(list[i].date), before = Seconds(list[i + 1].date);
    const auto next = std::upper_bound(occurrences.begin(), occurrences.end(), after);
    if (next != occurrences.end() && *next < before) ends.push_back(i + 1);
  }
  if (!list.empty()) ends.push_back(list.size());
  return ends;
}

class GroupPairing {
 public:
  GroupPairing(std::vector<ExceptionDate>& list, size_t begin, size_t end, ExceptionLists& result,
               const std::string& description)
      : list_(list), begin_(begin), end_(end), result_(result), description_(description) {}

  void Run() {
    // An RDATE that no EXDATE pairs with adds an occurrence, which an Outlook series
    // cannot hold. It is told and left out; the group's deletions and moves still
    // hold, or deleted occurrences would come back.
    if (Balance() < 0)
      LogError(kSource, 0,
               "%sError: missed one or more date in EXDATE beetween dates (%s, %s). Ignoring "
               "the RDATE values without one",
               description_.c_str(), DateText(list_[begin_].date).c_str(),
               DateText(list_[end_ - 1].date).c_str());
    for (size_t p = begin_; p < end_; ++p) {
      if (list_[p].kind == ExceptionDate::kRDate) {
        PairEarlierRDate(p);
      } else if (list_[p].kind == ExceptionDate::kExDate) {
        p = PairLaterRDates(p);
      }
    }
    for (size_t p = begin_; p < end_; ++p)
      if (list_[p].kind == ExceptionDate::kExDate) result_.deleted.push_back(list_[p].date);
  }

 private:
  int Balance() const {
    int balance = 0;
    for (size_t p = begin_; p < end_; ++p) {
      if (list_[p].kind == ExceptionDate::kExDate) {
        ++balance;
      } else if (list_[p].kind == ExceptionDate::kRDate) {
        --balance;
      } else {
        LogError(kSource, 0, "%sassert123", description_.c_str());
      }
    }
    return balance;
  }

  int32_t Kind(std::ptrdiff_t position) const { return list_[static_cast<size_t>(position)].kind; }

  void Move(size_t exDate, size_t rDate) {
    result_.moved.push_back({list_[exDate].date, list_[rDate].date});
    list_[exDate].kind = ExceptionDate::kPaired;
  }

  // An RDATE before any unpaired EXDATE: an occurrence moved earlier, whose old date
  // is the next EXDATE.
  void PairEarlierRDate(size_t p) {
    for (size_t q = p + 1; q < end_; ++q) {
      if (list_[q].kind == ExceptionDate::kExDate) {
        Move(q, p);
        return;
      }
    }
    LogError(kSource, 0, "%sError: cant find exdate for rdate %s", description_.c_str(),
             DateText(list_[p].date).c_str());
  }

  // An EXDATE first: the run from it to where EXDATEs and RDATEs balance holds
  // occurrences moved later; each RDATE, from the last, takes the nearest EXDATE
  // before it. Returns the run's last position.
  size_t PairLaterRDates(size_t p) {
    int exDates = 0, rDates = 0;
    size_t s = p;
    for (; s < end_; ++s) {
      if (list_[s].kind == ExceptionDate::kExDate) {
        ++exDates;
      } else if (list_[s].kind == ExceptionDate::kRDate) {
        ++rDates;
      } else {
        LogError(kSource, 0, "%sAssert167", description_.c_str());
      }
      if (exDates == rDates) break;
    }
    if (s == end_) --s;
    // Positions are signed: the walk goes back to the run's first entry.
    const auto first = static_cast<std::ptrdiff_t>(p);
    std::ptrdiff_t at = static_cast<std::ptrdiff_t>(s);
    for (int n = 0; n < rDates; ++n) {
      std::ptrdiff_t r = at;
      while (r >= first && Kind(r) != ExceptionDate::kRDate) --r;
      std::ptrdiff_t e = r - 1;
      while (e >= first && Kind(e) != ExceptionDate::kExDate) --e;
      if (e < first) break;
      Move(static_cast<size_t>(e), static_cast<size_t>(r));
      at = r - 1;
    }
    return s;
  }

  std::vector<ExceptionDate>& list_;
  size_t begin_, end_;
  ExceptionLists& result_;
  const std::string& description_;
};

}  // namespace

void SortExceptionDates(std::vector<ExceptionDate>& list) {
  std::stable_sort(list.begin(), list.end(), [](const ExceptionDate& a, const ExceptionDate& b) {
    return Seconds(a.date) < Seconds(b.date);
  });
}

ExceptionLists PairExceptionDates(std::vector<ExceptionDate> list,
                                  const std::vector<OleDate>& occurrences,
                                  const std::string& description) {
  std::vector<int64_t> starts;
  for (const OleDate date : occurrences) starts.push_back(Seconds(date));
  std::sort(starts.begin(), starts.end());
  // A date a list names twice is still one occurrence (the sort put the two side by
  // side).
  list.erase(std::unique(list.begin(), list.end(),
                         [](const ExceptionDate& a, const ExceptionDate& b) {
                           return a.kind == b.kind && Seconds(a.date) == Seconds(b.date);
                         }),
             list.end());
  DropWrongExDates(list, starts, description);
  ExceptionLists result;
  size_t begin = 0;
  for (const size_t end : GroupEnds(list, starts)) {
    GroupPairing(list, begin, end, result, description).Run();
    begin = end;
  }
  return result;
}

}  // namespace mirelo
