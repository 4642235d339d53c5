// How an accepted event becomes an appointment of the target folder: the filter, the
// conflict with an item that is there already, and the filling of the new item.
#include <cstdint>
#include <cstdio>

#include "engine/core/appointment_time_zone.h"
#include "engine/core/category_list.h"
#include "engine/core/default_strings.h"
#include "engine/core/exception_guard.h"
#include "engine/core/lib_tavrin.h"
#include "engine/core/locale_date.h"
#include "engine/core/log.h"
#include "engine/core/outlook/appointment_item.h"
#include "engine/core/outlook/folder.h"
#include "engine/core/outlook/items.h"
#include "engine/core/outlook/mapi_utils.h"
#include "engine/core/outlook/named_properties.h"
#include "engine/core/outlook/property_tags.h"
#include "engine/core/outlook/recipients.h"
#include "engine/core/outlook/recurrence_pattern.h"
#include "engine/core/system_time_zone.h"
#include "engine/core/text_case.h"
#include "engine/import/date_conversion.h"
#include "engine/import/date_value.h"
#include "engine/import/restriction_value.h"
#include "engine/import/vcal_import.h"
#include "platform/locale_format.h"
#include "platform/utf.h"

namespace mirelo {
namespace {

// The context help page opened when the progress dialog reports a help request.
constexpr char kHelpTopic[] = "import_cal.htm";
// How long a new appointment lasts until it is given an end, in Outlook as in the
// store.
constexpr int32_t kNewItemMinutes = 30;

// Rule types 0 to 6 make a series; -1 (no rule) and any value outside that range make a single
// item.
bool IsRecurring(const ParsedEvent& event) {
  return event.Rule.RecurrenceType >= 0 && event.Rule.RecurrenceType <= 6;
}

// A changed occurrence that an iCalendar file writes as an event of its own.
bool IsOverride(const ParsedEvent& event) {
  return !event.RecurrenceId.empty() && !event.Uid.empty();
}

// Restriction values are wrapped in single quotes, with quoting done by QuotedRestrictionValue.
std::u16string Quoted(std::u16string_view text) { return QuotedRestrictionValue(text, u'\''); }

}  // namespace

// Gives empty text when the date cannot be turned into seconds or split again; otherwise it joins
// the short date, the clock time and an AM/PM designator.
std::u16string CvCalImport::FormatRestrictionDate(OleDate date) {
  const auto seconds = OleDateToSeconds(date);
  if (!seconds) return {};
  // To the nearest minute, half a minute up: restrictions compare whole minutes.
  int64_t minutes = (*seconds + 30) / 60;
  // C++ division truncates toward zero, so a negative sum is taken down by one to floor it: -100
  // seconds gives -70 / 60 = -1 with remainder -10, so -2 minutes, the nearest minute to -1:40.
  if ((*seconds + 30) % 60 < 0) --minutes;
  const auto parts = SplitOleDate(OleDateFromSeconds(minutes * 60));
  if (!parts) return {};
  const platform::DateTimeFormat format = platform::UserDateTimeFormat();
  // Twelve-hour clock: hour 0 becomes 12 (AM), 13 becomes 1 (PM).
  const int hour12 = parts->hour % 12 == 0 ? 12 : parts->hour % 12;
  const std::u16string& designator = parts->hour < 12 ? format.am : format.pm;
  // A user format without designators falls back to AM or PM.
  return FormatShortDate(parts->year, parts->month, parts->day, format.shortDate) +
         RestrictionClockTime(hour12, parts->minute) +
         (designator.empty() ? (parts->hour < 12 ? u"AM" : u"PM") : designator);
}

std::string CvCalImport::TargetZoneKey(const ParsedEvent& event) const {
  // A series keeps the wall-clock times of its own zone.
  if (!event.StartValue.empty() && parser_ && parser_->ZoneTable.count(event.StartTzid))
    return event.StartTzid;
  // An event without a start, or whose TZID the file's zone table lacks, takes the default zone
  // key.
  return kDefaultZoneKey;
}

std::optional<int64_t> CvCalImport::ReminderLead(const ParsedEvent& event, OleDate start,
                                                 const std::string* targetKey) const {
  // A negative alarm offset is returned negated as it stands, so -15 gives a lead of 15; zero and
  // positive offsets fall through to the absolute alarm time.
  if (event.AlarmOffset < 0) return -static_cast<int64_t>(event.AlarmOffset);
  if (event.AlarmTime.empty()) return std::nullopt;
  const auto alarm = LocalDate(event.AlarmTime, event.StartTzid, targetKey);
  if (!alarm) return std::nullopt;
  // The absolute alarm is read in the same frame as the start, and the gap is cut to whole
  // minutes: 900 seconds gives 15. CreateItem_ takes a negative result as no reminder.
  return SecondsBetween(*alarm, start) / 60;
}

std::optional<OleDate> CvCalImport::LocalDate(const std::string& text, const std::string& zoneKey,
                                              const std::string* targetKey) const {
  // Empty text, or no parser and so no zone table, gives no date. With a target key the text is
  // read in that zone's wall clock, without one in system-local time.
  if (text.empty() || !parser_) return std::nullopt;
  return ToDate(text, zoneKey, targetKey ? DateFrame::kTargetZone : DateFrame::kSystemLocal,
                targetKey ? std::optional<std::string_view>(*targetKey) : std::nullopt,
                parser_->ZoneTable);
}

int CvCalImport::AddEvent(const ParsedEvent& event) {
  // In a dry run nothing is held or stored; the dry run object takes every event.
  if (dryRun_) return AddDryRunEvent(event);
  // Overrides wait in overrides_ until their series is known and are not counted here.
  if (IsOverride(event)) {
    overrides_.push_back(event);
    return 0;
  }
  return AddPlainEvent(event);
}

int CvCalImport::AddDryRunEvent(const ParsedEvent& event) {
  int result = 0;
  if (IsRecurring(event)) {
    // Which occurrences the dates name is known only from the series' real
    // occurrences: the series is made, asked and deleted again.
    lastExceptions_ = {};
    if (options_.folder && (!event.ExDates.empty() || !event.RDates.empty()))
      DiscardItem(CreateItem(event));
    result = dryRun_->AddSeries(event, lastExceptions_);
  } else {
    result = dryRun_->AddEvent(event);
  }
  // A negative result (a cancel) is passed on without counting the event.
  if (result < 0) return result;
  ++counts_.imported;
  return StepProgress();
}

int CvCalImport::AddPlainEvent(const ParsedEvent& event) {
  // Only an event with no rule and two or more RDates is split; a series or a single RDate goes
  // through as it is.
  if (event.Rule.RecurrenceType != -1 || event.RDates.size() <= 1) return AddItem(event);
  // Dates without a rule are single events of their own.
  if (progress_) progress_->AddRange(static_cast<int32_t>(event.RDates.size() - 1));
  ParsedEvent single = event;
  for (const RDate& date : event.RDates) {
    single.StartValue = date.date;
    single.StartTzid = date.zoneKey;
    // Each copy drops the event's end: the date's own period decides it, or else the 30 minutes.
    single.EndValue.clear();
    single.EndTzid.clear();
    single.Duration = 30;
    if (!date.periodEnd.empty()) {
      single.EndValue = date.periodEnd;
      single.EndTzid = date.zoneKey;
      // -1 marks no duration, so the period's end is used alone.
      single.Duration = -1;
    } else if (!date.periodDuration.empty()) {
      int32_t minutes = 0;
      // An unreadable or negative period duration keeps the 30 minutes.
      if (ParseDuration(date.periodDuration, minutes) && minutes >= 0) single.Duration = minutes;
    }
    const int result = AddItem(single);
    // The first negative result (a cancel) stops the remaining dates; those stored before stay.
    if (result < 0) return result;
  }
  return 0;
}

void CvCalImport::NoteSeries(const ParsedEvent& event, SeriesOfFile::State state,
                             std::shared_ptr<outlook::AppointmentItem> item) {
  // Only recurring events with a UID can be named by overrides. A later series with the same UID
  // replaces the entry, and its zone key is kept so overrides read their times in the same wall
  // clock.
  if (!IsRecurring(event) || event.Uid.empty()) return;
  series_[event.Uid] = SeriesOfFile{state, std::move(item), TargetZoneKey(event)};
}

int CvCalImport::AddItem(const ParsedEvent& event) {
  return CallGuarded("CvCalImport::AddItem", fileName_.c_str(), 0, [&] {
    if (!FilterItem(event)) {
      ++counts_.skipped;
      // Skipped series are noted too, so their overrides find a series that was not stored.
      NoteSeries(event, SeriesOfFile::State::kSkipped);
      return 0;
    }
    return StoreItem(event);
  });
}

bool CvCalImport::FilterItem(const ParsedEvent& event) {
  // No filter, or no flag bits, accepts every event.
  if (!filter_ || filter_->flags == 0) return true;
  constexpr char kSource[] = "CvCalImport::FilterItem";
  const ExportFilter& filter = *filter_;
  std::optional<OleDate> start, end;
  // Dates are worked out only for the flags that need them, in system-local time; a missing end is
  // the start plus the duration unless Duration is -1.
  if (filter.flags & (kFilterNoAllDay | kFilterDateRange)) {
    start = LocalDate(event.StartValue, event.StartTzid, nullptr);
    end = LocalDate(event.EndValue, event.EndTzid, nullptr);
    if (!end && start && event.Duration != -1) end = AddMinutes(*start, event.Duration);
  }
  if (filter.flags & kFilterDateRange) {
    const auto seconds = [](std::optional<OleDate> date) {
      return date ? OleDateToSeconds(*date) : std::nullopt;
    };
    const auto from = seconds(filter.from), to = seconds(filter.to);
    const auto first = seconds(start), last = seconds(end);
    // An event that starts at or after the range's end, or ends at or before its start, is
    // refused, so one ending exactly at `from` is out. A date missing on either side passes.
    if (first && to && *first >= *to) return false;
    if (last && from && *last <= *from) return false;
  }
  if ((filter.flags & kFilterNoAllDay) && start && end) {
    const auto first = OleDateToSeconds(*start), last = OleDateToSeconds(*end);
    if (!first || !last) {
      LogError(kSource, 0, "cant calc date difference (%s - %s)", event.EndValue.c_str(),
               event.StartValue.c_str());
    } else {
      const int64_t span = *last - *first;
      // Whole days only: a span of 86400 or 172800 seconds is all-day and refused, 90000 is not.
      // Dates that cannot be turned into seconds are logged and the event kept.
      if (span >= 86400 && span % 86400 == 0) return false;
    }
  }
  // Any non-zero sensitivity counts as private.
  if ((filter.flags & kFilterNoPrivate) && event.Sensitivity != 0) return false;
  if (filter.flags & (kFilterIncludeCategories | kFilterExcludeCategories)) {
    // An empty category list is logged and filters nothing.
    if (filter.categories.empty()) {
      LogWarning(kSource, 0, "filter.Categories empty");
    } else {
      // Both lists were joined with the user's list separator.
      const std::u16string separator = UserListSeparator();
      const auto wanted = SplitCategories(filter.categories, separator);
      bool match = false;
      // Case-insensitive; one shared category is enough for a match.
      for (const auto& category : SplitCategories(event.Categories, separator))
        for (const auto& name : wanted)
          if (UpperCase(category) == UpperCase(name)) match = true;
      if (match && (filter.flags & kFilterExcludeCategories)) return false;
      if (!match && (filter.flags & kFilterIncludeCategories)) return false;
    }
  }
  if (filter.flags & (kFilterIncludeLabels | kFilterExcludeLabels)) {
    // An empty label mask is logged and filters nothing.
    if (filter.labelMask == 0) {
      LogWarning(kSource, 0, "filter.LabelMask empty");
    } else {
      bool match = false;
      const std::u16string summary = UpperCase(event.Summary.value_or(u""));
      // Bit label - 1 of the mask selects labels 1 to 9, so mask 5 (bits 0 and 2) tries labels 1
      // and 3. A label matches when its text appears anywhere in the upper-cased summary; an empty
      // summary matches none.
      for (int label = 1; !summary.empty() && label <= 9; ++label) {
        if (!(filter.labelMask & (1u << (label - 1)))) continue;
        const std::u16string name = DefaultString("IDS_EVENT_LABEL" + std::to_string(label));
        if (name.empty()) {
          LogWarning(kSource, 0, "Cant load label from resources");
          continue;
        }
        if (summary.find(UpperCase(name)) != std::u16string::npos) match = true;
      }
      // On a match the label test decides at once: accepted unless labels are excluded. Without a
      // match only an include filter refuses.
      if (match) return !(filter.flags & kFilterExcludeLabels);
      if (filter.flags & kFilterIncludeLabels) return false;
    }
  }
  return true;
}

int CvCalImport::StoreItem(const ParsedEvent& event) {
  std::shared_ptr<outlook::AppointmentItem> existing;
  std::u16string searched;
  // Only the replace and leave modes look for an item already there; every other mode stores each
  // event anew.
  if (options_.conflictMode == kConflictReplace || options_.conflictMode == kConflictLeave) {
    // `searched` receives the restriction text that FindTwin compares against.
    existing = FindExisting(event, searched);
    if (existing && options_.conflictMode == kConflictLeave) {
      ++counts_.skipped;
      NoteSeries(event, SeriesOfFile::State::kSkipped);
      return 0;
    }
  }
  const auto item = CreateItem(event);
  // A failed item is counted and noted but does not stop the import.
  if (!item) {
    ++counts_.failed;
    NoteSeries(event, SeriesOfFile::State::kFailed);
    return 0;
  }
  try {
    // A failed save removes the item, which filling may already have stored to give it its zone,
    // and rethrows to AddItem's guard.
    item->Save();
  } catch (...) {
    DiscardItem(item);
    throw;
  }
  // A series is kept from its first occurrence, which need not be the start the file
  // gives (a DTSTART that its rule does not repeat): only saved can it be compared
  // with the series stored before, by an earlier import of the same file.
  if (!existing && IsRecurring(event) &&
      (options_.conflictMode == kConflictReplace || options_.conflictMode == kConflictLeave)) {
    existing = FindTwin(*item, searched);
    if (existing && options_.conflictMode == kConflictLeave) {
      DiscardItem(item);
      ++counts_.skipped;
      NoteSeries(event, SeriesOfFile::State::kSkipped);
      return 0;
    }
  }
  ++counts_.imported;
  // A stored series keeps its item so overrides can change its occurrences.
  NoteSeries(event, SeriesOfFile::State::kStored, item);
  // The new item is saved before the old one goes: a failure between the two leaves
  // both, never neither.
  if (existing && options_.conflictMode == kConflictReplace) existing->Delete();
  return StepProgress();
}

int CvCalImport::StepProgress() {
  // Without a progress object nothing can cancel.
  if (!progress_) return 0;
  progress_->Step();
  // -1 is the cancel that callers pass straight up.
  if (progress_->IsCancelled()) return -1;
  if (progress_->TakeHelpRequest()) LibTavrin().ShowContextHelp(kHelpTopic);
  return 0;
}

std::shared_ptr<outlook::AppointmentItem> CvCalImport::FindExisting(const ParsedEvent& event,
                                                                    std::u16string& filter) {
  const auto start = LocalDate(event.StartValue, event.StartTzid, nullptr);
  auto end = LocalDate(event.EndValue, event.EndTzid, nullptr);
  // The match must end where the event's item ends: after its duration, or, with
  // neither end nor duration, where a new appointment ends by default.
  if (!end && start)
    end = AddMinutes(*start, event.Duration != -1 ? event.Duration : kNewItemMinutes);
  // `filter` is set to the restriction text even when nothing is found, so FindTwin can tell a
  // repeated search.
  filter = AppointmentFilter(start, end, event.Summary);
  return FindAppointment(filter);
}

std::shared_ptr<outlook::AppointmentItem> CvCalImport::FindTwin(outlook::AppointmentItem& item,
                                                                const std::u16string& searched) {
  std::optional<OleDate> start, end;
  std::u16string subject, entryId;
  // A store that fails here has kept the item; it is then taken for new.
  CallGuarded("CvCalImport::FindTwin", fileName_.c_str(), [&] {
    // The saved item's own times, which for a series may differ from the file's.
    start = item.Start();
    end = item.End();
    subject = item.Subject();
    entryId = item.EntryID();
  });
  // Without both times there is nothing to search by.
  if (!start || !end) return nullptr;
  // Most series start where the file says: the same search again would find only
  // the item itself.
  const std::u16string filter = AppointmentFilter(start, end, subject);
  if (filter == searched) return nullptr;
  // The new item itself is left out by its entry ID.
  return FindAppointment(filter, entryId);
}

std::u16string CvCalImport::AppointmentFilter(std::optional<OleDate> start,
                                              std::optional<OleDate> end,
                                              const std::optional<std::u16string>& subject) {
  std::u16string filter = u"[Start] = " + Quoted(FormatRestrictionDate(start.value_or(0))) +
                          u" And [End] = " + Quoted(FormatRestrictionDate(end.value_or(0)));
  // Start and end must match to the minute; the subject is added only when there is one.
  if (subject && !subject->empty()) filter += u" And [Subject] = " + Quoted(*subject);
  return filter;
}

std::shared_ptr<outlook::AppointmentItem> CvCalImport::FindAppointment(
    const std::u16string& filter, const std::u16string& exceptEntryId) {
  std::shared_ptr<outlook::Items> found;
  try {
    found = options_.folder->GetItems()->Restrict(filter);
  } catch (const outlook::ComError&) {
    return nullptr;  // a restriction that fails finds nothing
  }
  if (!found) return nullptr;
  const int32_t count = found->Count();
  // Collection indices start at 1. Items that are not appointments are passed over, and the first
  // appointment other than the excepted entry is returned.
  for (int32_t i = 1; i <= count; ++i)
    if (auto appointment = std::dynamic_pointer_cast<outlook::AppointmentItem>(found->Item(i)))
      if (exceptEntryId.empty() || appointment->EntryID() != exceptEntryId) return appointment;
  return nullptr;
}

std::shared_ptr<outlook::AppointmentItem> CvCalImport::CreateItem(const ParsedEvent& event) {
  constexpr char kSource[] = "CvCalImport::CreateItem";
  std::shared_ptr<outlook::AppointmentItem> item;
  const bool filled = CallGuarded(kSource, fileName_.c_str(), false, [&] {
    // When Add yields something other than an appointment, the cast gives null and no fill is
    // tried.
    item = std::dynamic_pointer_cast<outlook::AppointmentItem>(
        options_.folder->GetItems()->Add(outlook::ItemType::Appointment));
    return item && CreateItem_(event, item);
  });
  if (filled) return item;
  // Whatever step failed, the partly filled item goes.
  DiscardItem(item);
  return nullptr;
}

void CvCalImport::DiscardItem(const std::shared_ptr<outlook::AppointmentItem>& item) {
  // Filling may have saved the item already (to give it its zone); a failed event
  // leaves nothing behind.
  if (!item) return;
  CallGuarded("CvCalImport::DiscardItem", fileName_.c_str(), [&] {
    // An empty entry ID means the item was never saved, so the store holds nothing to delete.
    if (!item->EntryID().empty()) item->Delete();
  });
}

bool CvCalImport::CreateItem_(const ParsedEvent& event,
                              const std::shared_ptr<outlook::AppointmentItem>& item) {
  const bool recurring = IsRecurring(event);
  const std::string targetKey = TargetZoneKey(event);
  // Only a series is read in its target zone's wall clock; a single item is read in system-local
  // time.
  const std::string* target = recurring ? &targetKey : nullptr;

  const auto start = LocalDate(event.StartValue, event.StartTzid, target);
  // An item left at the default start would be an appointment on another day.
  if (!start) {
    LogError("CvCalImport::CreateItem_", 0, "the start \"%s\" is no date of the calendar",
             event.StartValue.c_str());
    return false;
  }
  item->SetStart(*start);
  const std::optional<int64_t> lead = ReminderLead(event, *start, target);
  // For a series the start is in the target zone, so the test reads it again in system-local time
  // to compare it with now.
  const auto future = [&] {
    const auto localStart =
        recurring ? LocalDate(event.StartValue, event.StartTzid, nullptr) : start;
    return localStart &&
           OleDateToSeconds(*localStart) >= OleDateToSeconds(UtcToLocalSystem(NowUtc()));
  };
  // A reminder is set only for a lead of 0 to INT32_MAX minutes and a start not yet passed;
  // otherwise it is switched off, so a past event never rings at once.
  if (lead && *lead >= 0 && *lead <= INT32_MAX && future()) {
    item->SetReminderSet(true);
    item->SetReminderMinutesBeforeStart(static_cast<int32_t>(*lead));
  } else {
    item->SetReminderSet(false);
  }

  const auto end = LocalDate(event.EndValue, event.EndTzid, target);
  // Without an end the duration is used; with neither, the item keeps the length of a new
  // appointment.
  if (end)
    item->SetEnd(*end);
  else if (event.Duration != -1)
    item->SetDuration(event.Duration);

  const auto atMidnight = [](std::optional<OleDate> date) {
    const auto parts = date ? SplitOleDate(*date) : std::nullopt;
    return parts && parts->hour == 0 && parts->minute == 0 && parts->second == 0;
  };
  // All-day only for 8-character date-only values at midnight: either with a date-only end also at
  // midnight, or with no end and 1440 minutes.
  if (event.StartValue.size() == 8 && atMidnight(start) &&
      ((end && event.EndValue.size() == 8 && atMidnight(end)) || (!end && event.Duration == 1440)))
    item->SetAllDayEvent(true);

  item->SetSensitivity(event.Sensitivity);
  item->SetImportance(event.Importance);
  item->SetBusyStatus(event.BusyStatus);
  // Empty texts are not written, so the item keeps its own defaults.
  if (!event.Categories.empty()) item->SetCategories(event.Categories);
  if (event.Description && !event.Description->empty()) item->SetBody(*event.Description);
  if (event.Summary && !event.Summary->empty()) item->SetSubject(*event.Summary);
  if (event.Location && !event.Location->empty()) item->SetLocation(*event.Location);
  if (event.Resources && !event.Resources->empty()) item->SetResources(*event.Resources);

  if (recurring) {
    // The pattern comes first, then the exceptions, which work on its occurrences, then the zone,
    // which may save the item.
    SetRecurrence(event, *item, targetKey);
    // The series is worth having without its exceptions.
    try {
      // Exceptions are applied only outside a dry run; in a dry run they are only worked out into
      // lastExceptions_.
      lastExceptions_ = CreateExceptions(event, item, targetKey, dryRun_ == nullptr);
    } catch (...) {
      LogError("CvCalImport::CreateItem_", 0, "CreateExceptions raise exception");
    }
    SetItemZone(item, targetKey);
  }
  // SetMeetingUid returns at once without the MAPI utilities, as the organizer is skipped without
  // them.
  if (!event.Uid.empty()) SetMeetingUid(item, event.Uid);
  if (event.OrganizerAddress && !event.OrganizerAddress->empty() && mapiUtils_)
    mapiUtils_->HrSetOneProp(item, outlook::kTagSenderEmailAddress,
                             outlook::Variant::Text(*event.OrganizerAddress), false);
  if (!event.Attendees.empty()) {
    const auto recipients = item->GetRecipients();
    for (const auto& address : event.Attendees) recipients->Add(address);
    item->SetMeetingStatus(1);
  }
  return true;
}

void CvCalImport::SetRecurrence(const ParsedEvent& event, outlook::AppointmentItem& item,
                                const std::string& targetKey) {
  const RecurrenceRule& rule = event.Rule;
  const auto pattern = item.GetRecurrencePattern();
  pattern->SetRecurrenceType(rule.RecurrenceType);
  // Values below 1 leave the pattern's own default, so an absent field is never written as 0.
  const auto set = [](int32_t value, auto&& apply) {
    if (value >= 1) apply(value);
  };
  const auto interval = [&](int32_t value) { pattern->SetInterval(value); };
  const auto mask = [&](int32_t value) { pattern->SetDayOfWeekMask(value); };
  const auto day = [&](int32_t value) { pattern->SetDayOfMonth(value); };
  const auto instance = [&](int32_t value) { pattern->SetInstance(value); };
  const auto month = [&](int32_t value) { pattern->SetMonthOfYear(value); };
  // A yearly series every N years keeps its N: the store and the export know it.
  set(rule.Interval, interval);
  // Besides the interval, only the fields of the rule's type are set; types 0 and 4 take none.
  switch (rule.RecurrenceType) {
    case 1: set(rule.DayOfWeekMask, mask); break;
    case 2: set(rule.DayOfMonth, day); break;
    case 3: set(rule.Instance, instance), set(rule.DayOfWeekMask, mask); break;
    case 5: set(rule.DayOfMonth, day), set(rule.MonthOfYear, month); break;
    case 6:
      set(rule.Instance, instance), set(rule.DayOfWeekMask, mask), set(rule.MonthOfYear, month);
      break;
    default: break;
  }
  // Occurrences 0 means no end and a positive value a count. A negative one uses the until date,
  // read and kept in the target zone; an until that cannot be read leaves the end as the pattern
  // has it.
  if (rule.Occurrences == 0) {
    pattern->SetNoEndDate(true);
  } else if (rule.Occurrences > 0) {
    pattern->SetOccurrences(rule.Occurrences);
  } else if (!rule.PatternEndDate.empty()) {
    if (const auto until = LocalDate(rule.PatternEndDate, targetKey, &targetKey))
      pattern->SetPatternEndDate(*until);
  } else if (parser_->Version == 10) {
    pattern->SetOccurrences(2);
  } else {
    pattern->SetNoEndDate(true);
  }
}

void CvCalImport::SetItemZone(const std::shared_ptr<outlook::AppointmentItem>& item,
                              const std::string& targetKey) {
  constexpr char kSource[] = "CvCalImport::CreateItem_";
  const auto found = parser_->ZoneTable.find(targetKey);
  // No zone is written for a key the table lacks, for a rule that is the system's zone, or without
  // the MAPI utilities.
  if (found == parser_->ZoneTable.end() || IsSystemTimezone(found->second) || !mapiUtils_) return;
  const TimeZoneRule& rule = found->second;
  std::u16string name;
  if (targetKey == kDefaultZoneKey) {
    name = options_.defaultZoneName;
  } else if (parser_->Version == 10) {
    // The sign is flipped and hours and minutes split from the absolute bias: -60 gives
    // "(GMT+01:00)", 300 gives "(GMT-05:00)", 0 gives "(GMT+00:00)".
    const int32_t bias = rule.Bias < 0 ? -rule.Bias : rule.Bias;
    char text[32];
    std::snprintf(text, sizeof text, "(GMT%c%02d:%02d)", rule.Bias < 1 ? '+' : '-', bias / 60,
                  bias % 60);
    name = platform::FromUtf8(text);
  } else {
    name = platform::FromUtf8(targetKey);
  }
  CallGuarded(kSource, fileName_.c_str(), [&] {
    // The zone is written onto a stored item, so an unsaved one is saved first; DiscardItem then
    // finds its entry ID and deletes it if the event fails.
    if (item->EntryID().empty()) item->Save();
    const int result = SetAppointmentTimezone(item, mapiUtils_, rule, name);
    if (result < 0) LogError(kSource, result, "SetAppointmentTimezone failed");
  });
}

void CvCalImport::SetMeetingUid(const std::shared_ptr<outlook::AppointmentItem>& item,
                                const std::string& uid) {
  if (!mapiUtils_) return;
  // The named property is created when missing (last argument true); a tag of 0 means none could
  // be had, and nothing is written.
  const outlook::PropertyTag tag =
      mapiUtils_->GetIDsFromNames(item, outlook::kPsetidMeeting, outlook::kLidGlobalObjectId, true);
  if (tag == 0) return;
  // The UID is written as binary under the property's binary type.
  mapiUtils_->HrSetOneProp(item, outlook::WithType(tag, outlook::kPtBinary),
                           mapiUtils_->HrStringToArray(platform::FromUtf8(uid)), false);
}

}  // namespace mirelo
