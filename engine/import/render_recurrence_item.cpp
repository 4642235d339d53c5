#include "engine/import/render_recurrence_item.h"

#include "engine/core/locale_date.h"
#include "engine/core/log.h"
#include "engine/core/outlook/appointment_item.h"
#include "engine/core/outlook/com_error.h"
#include "engine/core/outlook/folder.h"
#include "engine/core/outlook/items.h"
#include "engine/core/outlook/restriction_value.h"
#include "platform/locale_format.h"
#include "platform/utf.h"

namespace mirelo {
namespace {

// A date of the filter: the user's short date with a four-digit year (two digits
// read as 1930-2029) and a 24-hour time with the AM/PM designator, which Outlook
// reads as the 24-hour time it is.
std::u16string FilterDate(OleDate date) {
  const auto parts = SplitOleDate(date);
  if (!parts) return {};
  const platform::DateTimeFormat format = platform::UserDateTimeFormat();
  const std::u16string& designator = parts->hour < 12 ? format.am : format.pm;
  return FormatRestrictionShortDate(parts->year, parts->month, parts->day, format.shortDate) +
         RestrictionClockTime(parts->hour, parts->minute) +
         (designator.empty() ? (parts->hour < 12 ? u"AM" : u"PM") : designator);
}

std::u16string Quoted(std::u16string_view text) {
  return outlook::QuotedRestrictionValue(text, u'"');
}

}  // namespace

bool RenderRecurrenceItem(const std::shared_ptr<outlook::AppointmentItem>& appointment,
                          OleDate from, OleDate to, std::vector<OleDate>& occurrences) {
  occurrences.clear();
  try {
    const auto items = appointment->Parent()->GetItems();
    items->Sort(u"[Start]", false);
    items->SetIncludeRecurrences(true);
    const std::u16string filter = u"[Start] >= " + Quoted(FilterDate(from)) + u" And [Start] <= " +
                                  Quoted(FilterDate(to)) + u" And [Subject] = " +
                                  Quoted(appointment->Subject());
    const auto found = items->Restrict(filter);
    found->Sort(u"[Start]", false);
    const std::u16string series = appointment->EntryID();
    for (auto item = found->GetFirst(); item; item = found->GetNext()) {
      const auto occurrence = std::dynamic_pointer_cast<outlook::AppointmentItem>(item);
      if (!occurrence || occurrence->EntryID() != series) continue;
      // Outlook's dates may carry a fraction of a second; the file's never do.
      if (const auto parts = SplitOleDate(occurrence->Start()))
        if (const auto start = MakeOleDate(*parts)) occurrences.push_back(*start);
    }
    found->SetIncludeRecurrences(false);
    return true;
  } catch (const outlook::ComError& error) {
    LogError("RenderRecurrenceItem", error.Status(), "_com_error(%s), ",
             platform::ToUtf8(error.Description()).c_str());
    return false;
  }
}

}  // namespace mirelo
