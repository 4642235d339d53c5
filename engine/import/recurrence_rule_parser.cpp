/*
 * Turns an RRULE value into a RecurrenceRule that an Outlook pattern can hold, with one parser
 * class for each grammar. Rule10 walks the space-separated words through Tokens: the first word
 * picks a frequency branch, each branch reads words until a count or an end date stops it, and
 * Finish then applies those and checks the result. Rule20 splits the value on ';', stores the raw
 * BY* values, and Map chooses the pattern from FREQ and those values, reporting errors and
 * unsupported parts in one message. Both parsers reset the rule first and clear RecurrenceType
 * when their Valid check fails.
 */
#include "engine/import/recurrence_rule_parser.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/import/date_value.h"

namespace mirelo {
namespace {

using outlook::RecurrenceType;

// The index of a name is its bit position, so Sunday is bit 1 and Saturday bit 64; "TU" at index 2
// gives 4.
constexpr std::string_view kWeekdayNames[] = {"SU", "MO", "TU", "WE", "TH", "FR", "SA"};
// Used with find_first_of: any of these letters marks where a BYDAY element's weekday begins.
constexpr std::string_view kWeekdayLetters = "SUMOTUWETHFRSA";
// A weekday word, with '$' allowed for the 1.0 end marker ("MO$").
constexpr std::string_view kWeekdayToken = "SUMOTUWETHFRSA$";
constexpr std::string_view kTimeToken = "0123456789$";
constexpr std::string_view kDigits = "0123456789";
// All seven weekday bits, 1 to 64, set.
constexpr int32_t kEveryDay = 127;
constexpr int32_t kLast = 5;
// The BYDAY elements one rule keeps: a year has no more days than that.
constexpr size_t kMaxByDay = 366;

// Clamps a 64-bit result into int32 so that sums such as 32 - n cannot wrap.
int32_t Saturated(int64_t value) {
  constexpr int64_t kLow = std::numeric_limits<int32_t>::min();
  constexpr int64_t kHigh = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(value < kLow ? kLow : value > kHigh ? kHigh : value);
}

// True when every character of `token` is in `set`; an empty token also passes.
bool MadeOf(std::string_view token, std::string_view set) {
  return token.find_first_not_of(set) == std::string_view::npos;
}

bool Has(std::string_view token, char c) { return token.find(c) != std::string_view::npos; }

// Only an exact two-letter match counts: "TH" is day 4 and gives 16, while "TUE" or "T" gives 0.
int32_t WeekdayBit(std::string_view name) {
  for (int day = 0; day < 7; ++day)
    if (name == kWeekdayNames[day]) return int32_t{1} << day;
  return 0;
}

// A yearly series is a monthly one every 12 months in this grammar's writers (ours
// among them), which keeps its interval; taken back as yearly, it falls in the month
// of the series' start.
bool InYears(int32_t months) { return months > 0 && months % 12 == 0; }

// The value's words, runs of spaces being one separator.
class Tokens {
 public:
  explicit Tokens(std::string_view text) : text_(text) {}

  // Skips spaces from the saved position and returns the run up to the next space or the end. At
  // the end it parks at_ at the size, so each later call also returns false. "W2  MO" gives "W2",
  // then "MO".
  bool Next(std::string_view& token) {
    const size_t begin = text_.find_first_not_of(' ', at_);
    if (begin == std::string_view::npos) {
      at_ = text_.size();
      return false;
    }
    const size_t end = std::min(text_.find(' ', begin), text_.size());
    token = text_.substr(begin, end - begin);
    at_ = end;
    return true;
  }

 private:
  std::string_view text_;
  size_t at_ = 0;
};

// Reads a vCalendar 1.0 rule. countText_ and endText_ only hold views into the value; Finish
// converts them after the branch is done.
class Rule10 {
 public:
  Rule10(std::string_view value, RecurrenceRule& rule, const CalendarReader& reader)
      : tokens_(value), rule_(rule), reader_(reader) {}

  // A first word that matches no branch, or "YM" with a number other than 1, leaves the type
  // unset, and Finish then marks the rule invalid.
  void Parse() {
    rule_ = RecurrenceRule{};
    std::string_view first;
    if (tokens_.Next(first)) {
      if (first.starts_with("D")) {
        Daily(LeadingNumber(first.substr(1)));
      } else if (first.starts_with("W")) {
        Weekly(LeadingNumber(first.substr(1)));
      } else if (first.starts_with("MD")) {
        MonthlyByDay(LeadingNumber(first.substr(2)));
      } else if (first.starts_with("MP")) {
        MonthlyByPosition(LeadingNumber(first.substr(2)));
      } else if (first.starts_with("YD")) {
        Report("Rule \"yearly by day\" is not supported", kLevelWarning);
      } else if (first.starts_with("YM1")) {
        YearlyByMonth();
      }
    }
    Finish();
  }

 private:
  void Report(const char* message, int level) const { reader_.ReportLine(message, true, level); }

  // The count and the end date end the loops of D, W, MD and MP.
  bool TakesEnd(std::string_view token) {
    // Returning true ends the caller's loop, so words after the first count or end date are not
    // read. For example, "D1 #5 20240101T000000" keeps the count and drops the date. An end date
    // is recognised by its length alone (15 characters, or 16 with a trailing zone letter); Finish
    // checks its form.
    if (token.starts_with('#')) {
      countText_ = token.substr(1);
      return true;
    }
    if (token.size() == 15 || token.size() == 16) {
      endText_ = token;
      return true;
    }
    return false;
  }

  // The bit comes from the first two letters. A three-letter word must end in '$', and a
  // one-letter word has no bit, so both are rejected.
  bool Weekday(std::string_view token) {
    const bool endMarker = token.size() == 3;
    const int32_t bit = token.size() >= 2 ? WeekdayBit(token.substr(0, 2)) : 0;
    if ((endMarker && token[2] != '$') || bit == 0) {
      Report("<weekday> is invalid", kLevelWarning);
      return false;
    }
    rule_.DayOfWeekMask |= bit;
    if (endMarker) Report("<endmarker> is not supported", kLevelInfo);
    return true;
  }

  // Time words are reported and skipped. Any other word stops the loop, which leaves a count or
  // end date after it unread.
  void Daily(int32_t interval) {
    rule_.RecurrenceType = RecurrenceType::kDaily;
    rule_.Interval = interval;
    std::string_view token;
    while (tokens_.Next(token) && !TakesEnd(token)) {
      if (!MadeOf(token, kTimeToken)) {
        Report("<minuteop> not supported", kLevelWarning);
        break;
      }
      Report("<time> not supported", kLevelWarning);
    }
  }

  // Each weekday word ORs its bit into the mask, so "W1 MO TH" gives 2 | 16 = 18.
  void Weekly(int32_t interval) {
    rule_.RecurrenceType = RecurrenceType::kWeekly;
    rule_.Interval = interval;
    std::string_view token;
    while (tokens_.Next(token) && !TakesEnd(token)) {
      if (MadeOf(token, kWeekdayToken)) {
        Weekday(token);
      } else if (MadeOf(token, kTimeToken)) {
        Report("<timelist> not supported", kLevelWarning);
      } else {
        Report("<minuteop> not supported", kLevelWarning);
        break;
      }
    }
  }

  // "LD" becomes the last instance over every weekday, which is the last day of the month whatever
  // weekday it falls on.
  void LastDay() {
    rule_.RecurrenceType = RecurrenceType::kMonthNth;
    rule_.Instance = kLast;
    rule_.DayOfWeekMask = kEveryDay;
  }

  // Only the first valid day number is kept. "3-" counts from the end: LeadingNumber reads 3, and
  // 32 - 3 gives 29. "1-" gives 31.
  void MonthlyByDay(int32_t interval) {
    rule_.RecurrenceType = RecurrenceType::kMonthly;
    rule_.Interval = interval;
    bool taken = false;
    std::string_view token;
    while (tokens_.Next(token) && !TakesEnd(token)) {
      if (token != "LD" && !MadeOf(token, "0123456789+-$")) {
        Report("embedded rules not supported", kLevelWarning);
        break;
      }
      if (taken) {
        Report("multiple daynumbers is not supported", kLevelWarning);
        continue;
      }
      if (token == "LD") {
        LastDay();
        taken = true;
        continue;
      }
      const int32_t n = LeadingNumber(token);
      if (n == 0) {
        Report("invalid DayOfMonth", kLevelWarning);
        continue;
      }
      taken = true;
      if (!Has(token, '-'))
        rule_.DayOfMonth = n;
      else if (n == 1)
        // Day 31 is how Outlook says "the last day" of a monthly series (shorter
        // months take their last day), and writers, ours among them, put it as "1-":
        // read back as day 31 it stays the pattern it was written from.
        rule_.DayOfMonth = 31;
      else
        rule_.DayOfMonth = Saturated(int64_t{32} - n);
    }
    // "LD" has already switched the type to kMonthNth, so only day-number rules become yearly.
    // "MD24 10" becomes a yearly rule every 2 years on the 10th.
    if (rule_.RecurrenceType == RecurrenceType::kMonthly && InYears(rule_.Interval)) {
      rule_.RecurrenceType = RecurrenceType::kYearly;
      rule_.Interval /= 12;
      monthOfStart_ = true;
    }
  }

  // An occurrence word is read as the instance: "MP1 1- FR" is the last Friday. Weekday words in a
  // row form one list; weekdays after another kind of word are reported once a list has been
  // taken. "2-" gives 6 - 2 = 4, with a warning.
  void MonthlyByPosition(int32_t interval) {
    rule_.RecurrenceType = RecurrenceType::kMonthNth;
    rule_.Interval = interval;
    enum class Kind { kNone, kOccurrence, kWeekday, kTime } previous = Kind::kNone;
    bool occurrenceTaken = false;
    bool weekdaysTaken = false;
    std::string_view token;
    while (tokens_.Next(token) && !TakesEnd(token)) {
      if (MadeOf(token, "12345+-$")) {
        previous = Kind::kOccurrence;
        if (occurrenceTaken) {
          Report("multiple occurrences is not supported", kLevelWarning);
          continue;
        }
        const int32_t n = LeadingNumber(token);
        rule_.Instance = n;
        // The zero is stored but occurrenceTaken stays false, so a later occurrence word can still
        // set the instance.
        if (n == 0) {
          Report("invalid occurrence", kLevelWarning);
          continue;
        }
        occurrenceTaken = true;
        if (!Has(token, '-')) continue;
        if (n == 1) {
          rule_.Instance = kLast;
        } else {
          Report("occurrence with \"-\" is not correctly supported", kLevelWarning);
          rule_.Instance = Saturated(int64_t{6} - n);
        }
      } else if (MadeOf(token, kWeekdayToken)) {
        if (weekdaysTaken && previous != Kind::kWeekday)
          Report("multiple <weekdaylist> is not supported", kLevelWarning);
        else if (Weekday(token))
          weekdaysTaken = true;
        previous = Kind::kWeekday;
      } else if ((token.size() == 4 && MadeOf(token, kDigits)) ||
                 (token.size() == 5 && MadeOf(token, kTimeToken))) {
        Report("<timelist> not supported", kLevelWarning);
        previous = Kind::kTime;
      } else {
        Report("embedded rules not supported", kLevelWarning);
        break;
      }
    }
    // Unlike the day-number branch, this branch does not check the type, because it never changes
    // it.
    if (InYears(rule_.Interval)) {
      rule_.RecurrenceType = RecurrenceType::kYearNth;
      rule_.Interval /= 12;
      monthOfStart_ = true;
    }
  }

  // Takes the first month number from 1 to 12. The type is set only by "MD1 <day>" (yearly on that
  // day) or "MP1 <n> <weekdays>" (yearly on the nth weekday). Without either, Valid fails.
  void YearlyByMonth() {
    bool monthTaken = false;
    std::string_view token;
    bool more = tokens_.Next(token);
    while (more) {
      if (token.starts_with('#')) {
        countText_ = token.substr(1);
      } else if (token.size() == 15 || token.size() == 16) {
        endText_ = token;
      } else if (MadeOf(token, kTimeToken)) {
        if (monthTaken) {
          Report("mutiple <month> is not supported", kLevelInfo);
        } else {
          rule_.MonthOfYear = LeadingNumber(token);
          if (rule_.MonthOfYear >= 1 && rule_.MonthOfYear <= 12)
            monthTaken = true;
          else
            Report("invalid <month>", kLevelInfo);
        }
      } else if (token == "MD1") {
        // The word after "MD1" is taken as the day even if it is not a number; LeadingNumber then
        // gives 0 and the rule is reported.
        std::string_view day;
        const int32_t n = tokens_.Next(day) ? LeadingNumber(day) : 0;
        if (n >= 1 && n <= 31) {
          rule_.DayOfMonth = n;
          rule_.RecurrenceType = RecurrenceType::kYearly;
        } else {
          Report("rule is not supported", kLevelWarning);
        }
      } else if (token == "MP1") {
        std::string_view occurrence;
        rule_.Instance = tokens_.Next(occurrence) ? LeadingNumber(occurrence) : 0;
        bool accepted = false;
        // Stops at the first word that is not a weekday, so `token` and `more` still hold that
        // word for the outer loop.
        while ((more = tokens_.Next(token)) && MadeOf(token, kWeekdayToken))
          accepted = Weekday(token) || accepted;
        if (accepted) rule_.RecurrenceType = RecurrenceType::kYearNth;
        // The token that ended the weekdays is one of this loop's own.
        continue;
      } else {
        Report("rule is not supported", kLevelWarning);
        break;
      }
      more = tokens_.Next(token);
    }
  }

  // Interval is left at -1 unless a branch sets it. A bare "D" reads 0 from LeadingNumber, and
  // with no weekday mask it is invalid.
  bool Valid() const {
    const RecurrenceRule& r = rule_;
    const bool day = r.DayOfMonth >= 1 && r.DayOfMonth <= 31;
    const bool month =
        (r.MonthOfYear >= 1 && r.MonthOfYear <= 12) || (monthOfStart_ && r.MonthOfYear == 0);
    const bool nth = r.Instance >= 1 && r.Instance <= 5 && r.DayOfWeekMask > 0;
    if (!r.RecurrenceType) return false;
    switch (*r.RecurrenceType) {
      case RecurrenceType::kDaily: return r.Interval >= 1 || r.DayOfWeekMask != 0;
      case RecurrenceType::kWeekly: return r.DayOfWeekMask > 0;
      case RecurrenceType::kMonthly: return day;
      case RecurrenceType::kMonthNth: return nth;
      case RecurrenceType::kYearly: return day && month;
      case RecurrenceType::kYearNth: return month && nth;
      default: return false;
    }
  }

  // "#" alone reads as 0, meaning no end. With neither a count nor a valid end date, the series is
  // given 2 occurrences. An invalid rule keeps its other fields; only the type is cleared.
  void Finish() {
    if (!countText_.empty()) rule_.Occurrences = LeadingNumber(countText_);
    if (!endText_.empty()) {
      if (IsValidDate(endText_))
        rule_.PatternEndDate = endText_;
      else
        Report("<enddate> error", kLevelWarning);
    }
    if (rule_.Occurrences < 0 && rule_.PatternEndDate.empty()) rule_.Occurrences = 2;
    if (!Valid()) {
      Report("RRULE is invalid", kLevelWarning);
      rule_.RecurrenceType.reset();
    }
  }

  Tokens tokens_;
  RecurrenceRule& rule_;
  const CalendarReader& reader_;
  std::string_view countText_;
  std::string_view endText_;
  // The month is left 0 for the creator, which takes it from the series' start.
  bool monthOfStart_ = false;
};

// Uses std::string_view semantics, so the result points into `text`.
std::string_view Trimmed(std::string_view text) {
  constexpr std::string_view kSpace = " \t\r\n\f\v";
  const size_t begin = text.find_first_not_of(kSpace);
  if (begin == std::string_view::npos) return {};
  return text.substr(begin, text.find_last_not_of(kSpace) - begin + 1);
}

struct ByDay {
  int32_t bit;
  int32_t position;
};

// Reads an iCalendar rule. Most BY* values are kept as raw views until Map, because how they are
// read depends on FREQ, which can come after them.
class Rule20 {
 public:
  Rule20(std::string_view value, RecurrenceRule& rule, const CalendarReader& reader)
      : value_(value), rule_(rule), reader_(reader) {}

  // The `at <= size` bound lets the last part after the final ';' be read, and empty parts from
  // ";;" are skipped. Interval starts at 1 so that a rule without INTERVAL repeats every period.
  void Parse() {
    rule_ = RecurrenceRule{};
    rule_.Interval = 1;
    for (size_t at = 0; at <= value_.size();) {
      const size_t end = std::min(value_.find(';', at), value_.size());
      const std::string_view part = value_.substr(at, end - at);
      at = end + 1;
      if (!part.empty()) Part(part);
    }
    Map();
    const bool valid = Valid();
    if (!valid) rule_.RecurrenceType.reset();
    if (valid && errors_.empty() && unsupported_.empty()) return;
    std::string message;
    const auto add = [&message](std::string_view text, const std::string& list) {
      if (!message.empty()) message += '\n';
      message.append(text).append(list);
    };
    if (!valid) add("RRULE is invalid", {});
    if (!errors_.empty()) add("Was errors:", errors_);
    if (!unsupported_.empty()) add("Not supported:", unsupported_);
    reader_.ReportLine(message.c_str(), true, kLevelWarning);
  }

 private:
  // A part without '=' gets an empty value. A repeated key overwrites the earlier view, except
  // BYDAY, whose elements add to days_.
  void Part(std::string_view part) {
    const size_t equals = part.find('=');
    const std::string_view key = Trimmed(part.substr(0, equals));
    const std::string_view value =
        equals == std::string_view::npos ? std::string_view() : Trimmed(part.substr(equals + 1));
    if (key == "FREQ") {
      freq_ = value;
    } else if (key == "UNTIL") {
      if (IsValidDate(value))
        rule_.PatternEndDate = value;
      else
        errors_ += "invalid UNTIL;";
    } else if (key == "COUNT") {
      rule_.Occurrences = LeadingNumber(value);
    } else if (key == "INTERVAL") {
      rule_.Interval = LeadingNumber(value);
    } else if (key == "BYDAY") {
      ReadByDay(value);
    } else if (key == "BYMONTHDAY") {
      monthDays_ = value;
    } else if (key == "BYMONTH") {
      months_ = value;
    } else if (key == "BYSETPOS") {
      setPos_ = value;
    } else if (key == "WKST") {
      // WKST is only checked for a weekday; its value is not kept.
      int32_t bit = 0, position = 0;
      if (!ReadByDayElement(value, bit, position)) errors_ += "invalid WKST;";
    } else {
      // BYSECOND, BYMINUTE, BYHOUR, BYYEARDAY, BYWEEKNO and every unknown key.
      unsupported_.append(key).append(";");
    }
  }

  // An invalid element is noted and the rest are still read. Past kMaxByDay elements, reading
  // stops with an error.
  void ReadByDay(std::string_view list) {
    bool invalid = false;
    for (size_t at = 0; at <= list.size();) {
      const size_t end = std::min(list.find(',', at), list.size());
      const std::string_view raw = list.substr(at, end - at);
      at = end + 1;
      if (raw.empty()) continue;
      const std::string_view element = Trimmed(raw);
      if (days_.size() >= kMaxByDay) {
        errors_ += "Too many days in BYDAY;";
        break;
      }
      ByDay day{};
      if (!ReadByDayElement(element, day.bit, day.position)) {
        invalid = true;
        continue;
      }
      days_.push_back(day);
      weekdays_ |= day.bit;
      if (day.position != 0) positions_ = true;
    }
    if (invalid) errors_ += "Invalid WEEKDAY(s) in BYDAY;";
  }

  // DAILY with BYDAY becomes weekly on those days. An interval above 1 there is set to 0, which
  // Valid still accepts. A missing FREQ reaches the last branch as "FREQ=;".
  void Map() {
    const bool yearly = freq_ == "YEARLY";
    if (freq_ == "DAILY") {
      NotIn("DAILY");
      if (days_.empty()) {
        rule_.RecurrenceType = RecurrenceType::kDaily;
        return;
      }
      if (positions_) unsupported_ += "BYDAY INSTANCE;";
      if (rule_.Interval > 1) {
        unsupported_ += "INTERVAL != 1 IN DAILY RULE WITH BYDAY;";
        rule_.Interval = 0;
      }
      rule_.RecurrenceType = RecurrenceType::kWeekly;
      rule_.DayOfWeekMask = weekdays_;
    } else if (freq_ == "WEEKLY") {
      NotIn("WEEKLY");
      if (positions_) unsupported_ += "BYDAY INSTANCE;";
      rule_.RecurrenceType = RecurrenceType::kWeekly;
      rule_.DayOfWeekMask = weekdays_;
    } else if (freq_ == "MONTHLY" || yearly) {
      // The interval of a yearly rule counts years, as Outlook's does: this
      // system's own export writes it so, and reading it as every year would add
      // occurrences the series never had.
      if (yearly) {
        if (Has(months_, ',')) unsupported_ += "multiple month in BYMONTH";
        // A missing BYMONTH reads as 0, which Valid allows for a yearly rule.
        rule_.MonthOfYear = LeadingNumber(months_);
      } else if (!months_.empty()) {
        unsupported_ += "BYMONTH in MONTHLY rule;";
      }
      const char* kind = yearly ? "YEARLY" : "MONTHLY";
      if (!monthDays_.empty()) {
        rule_.RecurrenceType = yearly ? RecurrenceType::kYearly : RecurrenceType::kMonthly;
        if (const int32_t last = LastOfMonthEnd(); last != 0) {
          rule_.DayOfMonth = last;
          return;
        }
        if (!days_.empty()) unsupported_.append("BYDAY & BYMONTHDAY in ").append(kind) += " rule;";
        if (!setPos_.empty())
          unsupported_.append("BYSETPOS & BYMONTHDAY in ").append(kind) += " rule;";
        if (Has(monthDays_, ',')) unsupported_ += "Multi days in BYMONTHDAY;";
        const int32_t n = LeadingNumber(monthDays_);
        // A negative day counts from the end: -1 gives 31 and -3 gives 29.
        rule_.DayOfMonth = n < 0 ? n + 32 : n;
      } else if (!setPos_.empty() || !days_.empty()) {
        Position();
        rule_.RecurrenceType = yearly ? RecurrenceType::kYearNth : RecurrenceType::kMonthNth;
      } else {
        rule_.RecurrenceType = yearly ? RecurrenceType::kYearly : RecurrenceType::kMonthly;
      }
    } else {
      unsupported_.append("FREQ=").append(freq_) += ";";
    }
  }

  void NotIn(const char* kind) {
    if (!months_.empty()) unsupported_.append("BYMONTH in ").append(kind) += " rule;";
    if (!monthDays_.empty()) unsupported_.append("BYMONTHDAY in ").append(kind) += " rule;";
    if (!setPos_.empty()) unsupported_.append("BYSETPOS in ").append(kind) += " rule;";
  }

  // The 29th and 30th of a month, kept by Outlook on a shorter month's last day, are
  // written as the last of the days 28 to N the month has; day 31 as such is
  // accepted too. The largest day listed is the day of the pattern.
  int32_t LastOfMonthEnd() const {
    // Requires BYSETPOS=-1, no BYDAY and one of three exact lists.
    // "BYMONTHDAY=28,29,30;BYSETPOS=-1" gives 30.
    if (setPos_ != "-1" || !days_.empty()) return 0;
    if (monthDays_ == "28,29") return 29;
    if (monthDays_ == "28,29,30") return 30;
    if (monthDays_ == "28,29,30,31") return 31;
    return 0;
  }

  // With BYSETPOS, every BYDAY weekday shares the one instance: BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1
  // gives mask 62 with instance 5. Without BYSETPOS, Map only calls this with days_ non-empty, so
  // front() is safe to read, and only the first element counts.
  void Position() {
    rule_.DayOfWeekMask = weekdays_;
    if (!setPos_.empty()) {
      if (Has(setPos_, ',')) unsupported_ += "Multi days in BYSETPOS;";
      if (positions_) unsupported_ += "BYSETPOS & BYDAY instances;";
      rule_.Instance = InstanceOf(LeadingNumber(setPos_));
      if (rule_.Instance == 0) unsupported_ += "Day not equal(-1, or 1-4) in BYSETPOS;";
      return;
    }
    const ByDay& first = days_.front();
    if (first.position == 0) {
      unsupported_ += "No instance was defined;";
      rule_.Instance = 0;
      return;
    }
    rule_.DayOfWeekMask = first.bit;
    if (days_.size() > 1) unsupported_ += "Instance day & multi days in BYDAY without BYSETPOS;";
    rule_.Instance = InstanceOf(first.position);
    if (rule_.Instance == 0)
      unsupported_ += "Instance not equal(-1, or 1-4) in first day in BYDAY;";
  }

  // Accepts positions 1 to 4 and -1 (last); anything else gives 0.
  static int32_t InstanceOf(int32_t position) {
    if (position >= 1 && position <= 4) return position;
    return position == -1 ? kLast : 0;
  }

  // Looser than the 1.0 check: day or month 0 is allowed, and so is instance 0 when a weekday mask
  // is set.
  bool Valid() const {
    const RecurrenceRule& r = rule_;
    const bool every = r.Interval >= 0;
    const bool day = r.DayOfMonth >= 0 && r.DayOfMonth <= 31;
    const bool month = r.MonthOfYear >= 0 && r.MonthOfYear <= 12;
    const bool nth =
        (r.Instance >= 1 && r.Instance <= 5) || (r.Instance == 0 && r.DayOfWeekMask > 0);
    if (!r.RecurrenceType) return false;
    switch (*r.RecurrenceType) {
      case RecurrenceType::kDaily:
      case RecurrenceType::kWeekly: return every;
      case RecurrenceType::kMonthly: return every && day;
      case RecurrenceType::kMonthNth: return every && nth;
      case RecurrenceType::kYearly: return day && month;
      case RecurrenceType::kYearNth: return month && nth;
      default: return false;
    }
  }

  // These views point into the caller's value, which must outlive the parser.
  std::string_view value_;
  RecurrenceRule& rule_;
  const CalendarReader& reader_;
  std::string_view freq_, monthDays_, months_, setPos_;
  std::vector<ByDay> days_;
  int32_t weekdays_ = 0;
  bool positions_ = false;
  std::string errors_, unsupported_;
};

}  // namespace

// "-12abc" gives -12, and "+" or "" gives 0. Capping at 2^31 stops the loop from overflowing: a
// negative result becomes exactly the int32 minimum, and a positive one is clamped to the maximum
// by Saturated.
int32_t LeadingNumber(std::string_view text) {
  size_t at = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) ++at;
  // Past 2^31 the digits change nothing: the value is held at the range's end.
  constexpr int64_t kBeyond = int64_t{1} << 31;
  int64_t value = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
    value = std::min(value * 10 + (text[at] - '0'), kBeyond);
  return Saturated(negative ? -value : value);
}

// The text before the first weekday letter is the position, and the rest must be exactly a weekday
// name. "-1SU" gives bit 1 with position -1, while "2TUE" fails.
bool ReadByDayElement(std::string_view text, int32_t& bit, int32_t& position) {
  const size_t day = text.find_first_of(kWeekdayLetters);
  if (day == std::string_view::npos) return false;
  bit = WeekdayBit(text.substr(day));
  if (bit == 0) return false;
  position = LeadingNumber(text.substr(0, day));
  return true;
}

// The parser is a temporary, so its views into `value` do not outlive this call.
void ParseRRULE10(std::string_view value, RecurrenceRule& rule, const CalendarReader& reader) {
  Rule10(value, rule, reader).Parse();
}

void ParseRRULE20(std::string_view value, RecurrenceRule& rule, const CalendarReader& reader) {
  Rule20(value, rule, reader).Parse();
}

}  // namespace mirelo
