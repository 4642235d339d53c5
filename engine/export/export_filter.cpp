/*
 * Adapts an Outlook appointment to the generic filter facts so that PassesFilter can judge it, and
 * names label masks for display. AppointmentFacts reads the item's properties on demand, and here
 * the label callback is called only from HasLabel. The all-day and contact-date tests accept more
 * items than Outlook's own flags mark.
 */
#include "engine/export/export_filter.h"

#include <string>

#include "engine/core/default_strings.h"
#include "engine/core/log.h"
#include "engine/core/outlook/appointment_item.h"
#include "engine/core/outlook/recurrence_pattern.h"
#include "engine/core/text_case.h"

namespace mirelo {
namespace {

constexpr char kSource[] = "CvCalExport::FilterItem";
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
  // Only whole days count: midnight to the next midnight gives 86400 s and passes, while 36 hours
  // gives 129600 s, leaves a remainder of 43200 and fails.
  return span >= kSecondsPerDay && span % kSecondsPerDay == 0;
}

// Outlook gives birthdays and anniversaries from the contacts no label; they are
// yearly one-day series named after the contact.
bool IsContactDate(outlook::AppointmentItem& item) {
  if (!item.IsRecurring()) return false;
  if (item.GetRecurrencePattern()->RecurrenceType() != outlook::RecurrenceType::kYearly)
    return false;
  if (item.Duration() != kOneDayMinutes) return false;
  const std::u16string subject = item.Subject();
  return EndsWithNoCase(subject, u"'s Birthday") || EndsWithNoCase(subject, u"'s Anniversary");
}

// An Outlook item as the filter sees it.
class AppointmentFacts : public FilterFacts {
 public:
  AppointmentFacts(outlook::AppointmentItem& item, const std::function<int32_t()>& label)
      : item_(item), label_(label) {}

  std::optional<OleDate> Start() override { return item_.Start(); }
  std::optional<OleDate> End() override { return item_.End(); }
  bool AllDay() override { return IsAllDay(item_); }
  bool Private() override { return item_.Sensitivity() != outlook::Sensitivity::kNormal; }
  std::u16string Categories() override { return item_.Categories(); }
  bool HasLabel(uint32_t mask) override {
    const int32_t n = label_();
    // Label n maps to bit n - 1, so label 3 with mask 0x04 matches. A number outside
    // 1..kLabelCount can only pass through the birthday test below.
    if (n >= 1 && n <= kLabelCount && (mask & (1u << (n - 1))) != 0) return true;
    // The birthday label also catches contact birthdays and anniversaries, which carry no label.
    return (mask & (1u << (kBirthdayLabel - 1))) != 0 && IsContactDate(item_);
  }

 private:
  outlook::AppointmentItem& item_;
  // Held by reference, so the function must outlive the facts; FilterItem ensures this by keeping
  // both within its own call.
  const std::function<int32_t()>& label_;
};

}  // namespace

bool FilterItem(const ExportFilter& filter, outlook::AppointmentItem& item,
                const std::function<int32_t()>& label, std::u16string_view separator) {
  AppointmentFacts facts(item, label);
  return PassesFilter(filter, facts, separator, {kSource, "filter.LabelMask = 0"});
}

std::u16string LabelNames(uint32_t mask, std::u16string_view separator) {
  std::u16string names;
  for (int n = 1; n <= kLabelCount; ++n) {
    if ((mask & (1u << (n - 1))) == 0) continue;
    // The separator and a blank go only between names, never before the first: mask 0x05 gives
    // label 1, then the separator, a blank and label 3.
    if (!names.empty()) {
      names += separator;
      names += u' ';
    }
    names += DefaultString("IDS_EVENT_LABEL" + std::to_string(n));
  }
  return names;
}

}  // namespace mirelo
