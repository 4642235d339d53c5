/*
 * Turns an appointment match into Outlook Restrict text: RestrictionMinute rounds a local date to
 * the minute, SameMatch compares matches by those minutes and subject, and FormatRestrictionDate
 * writes the rounded minute, which AppointmentRestriction quotes into the filter.
 */
#include "engine/core/outlook/appointment_restriction.h"

#include "engine/core/locale_date.h"
#include "engine/core/ole_date.h"
#include "engine/core/outlook/restriction_value.h"

namespace mirelo::outlook {

int64_t RestrictionMinute(double localDate) {
  // Adding 30 seconds before flooring rounds half a minute up; a date with no linear value counts
  // as 0.
  const int64_t seconds = OleDateToSeconds(localDate).value_or(0) + 30;
  // Floors negative values too: -90 seconds gives minute -2, where plain division would give -1.
  return seconds >= 0 ? seconds / 60 : -((-seconds + 59) / 60);
}

bool SameMatch(const AppointmentMatch& a, const AppointmentMatch& b) {
  const auto subject = [](const AppointmentMatch& match) {
    // An absent and an empty subject compare equal, as both mean any subject.
    return match.subject.value_or(std::u16string());
  };
  return RestrictionMinute(a.start) == RestrictionMinute(b.start) &&
         RestrictionMinute(a.end) == RestrictionMinute(b.end) && subject(a) == subject(b);
}

std::u16string FormatRestrictionDate(double localDate, const platform::DateTimeFormat& format) {
  // Checked first, since RestrictionMinute would map an unusable date to minute 0.
  if (!OleDateToSeconds(localDate)) return {};
  // Rebuilt from the rounded minute, so 09:59:45 prints as 10:00.
  const auto parts = SplitOleDate(OleDateFromSeconds(RestrictionMinute(localDate) * 60));
  if (!parts) return {};
  // Hour 0 shows as 12, hour 13 as 1.
  const int hour12 = parts->hour % 12 == 0 ? 12 : parts->hour % 12;
  const std::u16string& designator = parts->hour < 12 ? format.am : format.pm;
  return FormatRestrictionShortDate(parts->year, parts->month, parts->day, format.shortDate) +
         RestrictionClockTime(hour12, parts->minute) +
         (designator.empty() ? (parts->hour < 12 ? u"AM" : u"PM") : designator);
}

std::u16string AppointmentRestriction(const AppointmentMatch& match,
                                      const platform::DateTimeFormat& format) {
  const auto quoted = [](std::u16string_view text) { return QuotedRestrictionValue(text, u'\''); };
  std::u16string filter = u"[Start] = " + quoted(FormatRestrictionDate(match.start, format)) +
                          u" And [End] = " + quoted(FormatRestrictionDate(match.end, format));
  if (match.subject && !match.subject->empty())
    filter += u" And [Subject] = " + quoted(*match.subject);
  return filter;
}

}  // namespace mirelo::outlook
