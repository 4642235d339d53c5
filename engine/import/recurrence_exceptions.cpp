// The deleted and moved occurrences of a new series, from its EXDATE and RDATE
// values: reconciled with the occurrences the store really gives the series, then
// applied on its pattern.
#include "engine/import/recurrence_exceptions.h"

#include <string>
#include <vector>

#include "engine/core/locale_date.h"
#include "engine/core/log.h"
#include "engine/core/outlook/appointment_item.h"
#include "engine/core/outlook/com_error.h"
#include "engine/core/outlook/recurrence_pattern.h"
#include "engine/import/exception_pairing.h"
#include "engine/import/render_recurrence_item.h"
#include "platform/utf.h"

namespace mirelo {
namespace {

constexpr char kSource[] = "CreateExceptions";

std::string DateText(OleDate date) { return platform::ToUtf8(FormatUserDateTime(date)); }

std::string ErrorText(const outlook::ComError& error) {
  return platform::ToUtf8(error.Description());
}

// A list as read: "TZID=<zone>;" (a zone the file named) and the dates as written.
template <typename Dates>
std::string InputList(const Dates& dates) {
  if (dates.empty()) return "<none>";
  std::string text;
  if (!dates.front().zoneKey.empty() && dates.front().zoneKey != kDefaultZoneKey)
    text = "TZID=" + dates.front().zoneKey + ";";
  for (size_t i = 0; i < dates.size(); ++i) text += (i ? ", " : "") + dates[i].date;
  return text;
}

void LogTrace(const std::string& description, const ParsedEvent& event,
              const ExceptionLists& lists) {
  std::string deleted, moved;
  for (const OleDate date : lists.deleted)
    deleted += (deleted.empty() ? "" : ", ") + DateText(date);
  for (const auto& move : lists.moved)
    moved += (moved.empty() ? "" : ", ") + DateText(move.from) + "->" + DateText(move.to);
  LogInfo(3, kSource,
          "\n---- recurrence exceptions ----\n%s\nEXDATE(in):%s\nRDATE(in):%s\nDELETED "
          "EXCEPTION(out):%s\nMOVED EXCEPTION(out):%s\n---- end of recurrence exceptions ----",
          description.c_str(), InputList(event.ExDates).c_str(), InputList(event.RDates).c_str(),
          deleted.empty() ? "<none>" : deleted.c_str(), moved.empty() ? "<none>" : moved.c_str());
}

std::shared_ptr<outlook::AppointmentItem> Occurrence(outlook::RecurrencePattern& pattern,
                                                     OleDate date, const std::string& description) {
  try {
    return pattern.GetOccurrence(date);
  } catch (const outlook::ComError& error) {
    LogError(kSource, error.Status(), "%sCant get occurence at %s, err=%s", description.c_str(),
             DateText(date).c_str(), ErrorText(error).c_str());
    return nullptr;
  }
}

void ApplyExceptions(outlook::AppointmentItem& item, const ExceptionLists& lists,
                     const std::string& description) {
  const auto pattern = item.GetRecurrencePattern();
  for (const OleDate date : lists.deleted) {
    const auto occurrence = Occurrence(*pattern, date, description);
    if (!occurrence) continue;
    try {
      occurrence->Delete();
    } catch (const outlook::ComError& error) {
      LogError(kSource, error.Status(), "%sCant delete occurence, err=%s", description.c_str(),
               ErrorText(error).c_str());
    }
  }
  for (const auto& move : lists.moved) {
    const auto occurrence = Occurrence(*pattern, move.from, description);
    if (!occurrence) continue;
    try {
      occurrence->SetStart(move.to);
      occurrence->Save();
    } catch (const outlook::ComError& error) {
      LogError(kSource, error.Status(), "%sCant move occurence, err=%s", description.c_str(),
               ErrorText(error).c_str());
    }
  }
}

}  // namespace

std::string ItemDescription(const ParsedEvent& event, const outlook::AppointmentItem& item) {
  return "Item{Subject=" + platform::ToUtf8(event.Summary.value_or(u"")) +
         ", Start=" + DateText(item.Start()) + "} ";
}

ExceptionLists CreateExceptions(const ParsedEvent& event,
                                const std::shared_ptr<outlook::AppointmentItem>& item,
                                const std::string& targetKey, const FileInHand& file, bool apply) {
  const std::string description = ItemDescription(event, *item);
  if (event.ExDates.empty() && event.RDates.empty()) return {};
  // Dates added without a deleted one are more than an Outlook series can hold; the
  // groups they fall in are left as they are, but the deletions and moves of the other
  // groups still hold.
  if (event.ExDates.size() < event.RDates.size())
    LogError(kSource, 0,
             "%serror in vcal file: EXDATE.Count < RDATE.Count. Ignoring the RDATE values "
             "without an EXDATE.",
             description.c_str());
  // The dates are the wall-clock times of the series' own zone, as its occurrences.
  std::vector<ExceptionDate> list;
  for (const ExDate& date : event.ExDates)
    if (const auto value = file.LocalDate(date.date, date.zoneKey, &targetKey))
      list.push_back({*value, ExceptionDate::kExDate});
  for (const RDate& date : event.RDates)
    if (const auto value = file.LocalDate(date.date, date.zoneKey, &targetKey))
      list.push_back({*value, ExceptionDate::kRDate});
  if (list.empty()) return {};
  SortExceptionDates(list);
  // The occurrences exist only once the series is saved.
  if (!item->Saved() || item->EntryID().empty()) item->Save();
  std::vector<OleDate> occurrences;
  if (!RenderRecurrenceItem(item, list.front().date, list.back().date, occurrences)) return {};
  const ExceptionLists lists = PairExceptionDates(std::move(list), occurrences, description);
  LogTrace(description, event, lists);
  if (apply) ApplyExceptions(*item, lists, description);
  return lists;
}

}  // namespace mirelo
