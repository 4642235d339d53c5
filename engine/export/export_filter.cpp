#include "engine/export/export_filter.h"

#include <algorithm>
#include <set>
#include <string>

#include "engine/core/category_list.h"
#include "engine/core/default_strings.h"
#include "engine/core/log.h"
#include "engine/core/outlook/appointment_item.h"
#include "engine/core/outlook/recurrence_pattern.h"
#include "engine/core/text_case.h"

namespace mirelo {
namespace {

constexpr char kSource[] = "CvCalExport::FilterItem";
constexpr int32_t kRecursYearly = 5;
constexpr int32_t kOneDayMinutes = 1440;
constexpr int64_t kSecondsPerDay = 86400;

bool EndsWithNoCase(std::u16string_view text, std::u16string_view suffix) {
  return text.size() >= suffix.size() &&
         UpperCase(text.substr(text.size() - suffix.size())) == UpperCase(suffix);
}

// Items of whole days count as all-day even without the flag: Outlook users often
// enter a day's event from midnight to midnight.
bool IsAllDay(outlook::AppointmentItem& item) {
  if (item.AllDayEvent()) return true;
  const auto start = OleDateToSeconds(item.Start());
  const auto end = OleDateToSeconds(item.End());
  if (!start || !end) return false;
  const int64_t span = *end - *start;
  return span >= kSecondsPerDay && span % kSecondsPerDay == 0;
}

bool CategoriesMatch(const ExportFilter& filter, outlook::AppointmentItem& item,
                     std::u16string_view separator) {
  std::set<std::u16string> wanted;
  for (const auto& name : SplitCategories(UpperCase(filter.categories), separator))
    wanted.insert(name);
  const std::u16string own = item.Categories();
  if (own.empty()) return false;
  const auto names = SplitCategories(UpperCase(own), separator);
  return std::any_of(names.begin(), names.end(),
                     [&](const std::u16string& name) { return wanted.count(name) != 0; });
}

// Outlook gives birthdays and anniversaries from the contacts no label; they are
// yearly one-day series named after the contact.
bool IsContactDate(outlook::AppointmentItem& item) {
  if (!item.IsRecurring()) return false;
  if (item.GetRecurrencePattern()->RecurrenceType() != kRecursYearly) return false;
  if (item.Duration() != kOneDayMinutes) return false;
  const std::u16string subject = item.Subject();
  return EndsWithNoCase(subject, u"'s Birthday") || EndsWithNoCase(subject, u"'s Anniversary");
}

bool LabelsMatch(const ExportFilter& filter, outlook::AppointmentItem& item,
                 const std::function<int32_t()>& label) {
  const int32_t n = label();
  if (n >= 1 && n <= kLabelCount && (filter.labelMask & (1u << (n - 1))) != 0) return true;
  return (filter.labelMask & (1u << (kBirthdayLabel - 1))) != 0 && IsContactDate(item);
}

bool Before(OleDate a, OleDate b) {
  const auto left = OleDateToSeconds(a);
  const auto right = OleDateToSeconds(b);
  return left && right && *left < *right;
}

}  // namespace

bool FilterItem(const ExportFilter& filter, outlook::AppointmentItem& item,
                const std::function<int32_t()>& label, std::u16string_view separator) {
  if (filter.flags == 0) return true;
  if ((filter.flags & kFilterNoAllDay) && IsAllDay(item)) return false;
  if ((filter.flags & kFilterNoPrivate) && item.Sensitivity() != 0) return false;
  if (filter.flags & (kFilterExcludeCategories | kFilterIncludeCategories)) {
    if (filter.categories.empty()) {
      LogWarning(kSource, 0, "filter.Categories empty");
    } else {
      const bool match = CategoriesMatch(filter, item, separator);
      if ((filter.flags & kFilterExcludeCategories) && match) return false;
      if ((filter.flags & kFilterIncludeCategories) && !match) return false;
    }
  }
  if (filter.flags & (kFilterExcludeLabels | kFilterIncludeLabels)) {
    if (filter.labelMask == 0) {
      LogWarning(kSource, 0, "filter.LabelMask = 0");
    } else {
      const bool match = LabelsMatch(filter, item, label);
      if ((filter.flags & kFilterExcludeLabels) && match) return false;
      if ((filter.flags & kFilterIncludeLabels) && !match) return false;
    }
  }
  if (filter.flags & kFilterDateRange) {
    if (filter.to && !Before(item.Start(), *filter.to)) return false;
    if (filter.from && !Before(*filter.from, item.End())) return false;
  }
  return true;
}

std::u16string LabelNames(uint32_t mask, std::u16string_view separator) {
  std::u16string names;
  for (int n = 1; n <= kLabelCount; ++n) {
    if ((mask & (1u << (n - 1))) == 0) continue;
    if (!names.empty()) {
      names += separator;
      names += u' ';
    }
    names += DefaultString("IDS_EVENT_LABEL" + std::to_string(n));
  }
  return names;
}

}  // namespace mirelo
