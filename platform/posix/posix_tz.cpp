/*
 * Parses a POSIX TZ rule into a zone rule. Parser walks the text with a single position; each of
 * its readers (Name, Number, Time, Transition) consumes its piece or throws Refused with a reason
 * and the offset reached. Parse calls them in the string's order: standard name and offset, then
 * optionally a daylight name, an offset and two transitions, with nothing left over. ParsePosixTz
 * turns a Refused into nullopt and a problem text.
 */
#include "platform/posix/posix_tz.h"

#include <cctype>
#include <cstdint>

namespace platform::posix {
namespace {

constexpr int64_t kSecondsPerDay = 86400;
constexpr int64_t kDefaultTransitionTime = 2 * 3600;
constexpr int kLongestOffsetHours = 24;
// Time reads up to this many hours, so a transition written as "/25" is read and then refused as
// outside its day, not as out of range.
constexpr int kLongestTransitionHours = 167;

// A refusal carries its reason up to the caller.
struct Refused {
  std::string reason;
};

class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  bool AtEnd() const { return position_ >= text_.size(); }
  char Peek() const { return AtEnd() ? '\0' : text_[position_]; }
  bool Take(char c) {
    // Peek answers '\0' at the end, so the AtEnd test keeps Take('\0') from succeeding past the
    // text.
    if (Peek() != c || AtEnd()) return false;
    ++position_;
    return true;
  }
  void Expect(char c, const char* what) {
    if (!Take(c)) throw Refused{std::string("expected ") + what + Where()};
  }
  std::string Where() const { return " at offset " + std::to_string(position_); }

  // "CET", or "<+0330>" for names that are not all letters.
  std::string Name(const char* what) {
    std::string name;
    if (Take('<')) {
      while (!AtEnd() && Peek() != '>') {
        const char c = Peek();
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-')
          throw Refused{std::string("bad character in ") + what + " name" + Where()};
        name += c;
        ++position_;
      }
      Expect('>', "'>'");
    } else {
      while (std::isalpha(static_cast<unsigned char>(Peek()))) name += text_[position_++];
    }
    if (name.size() < 3) throw Refused{std::string(what) + " name too short" + Where()};
    return name;
  }

  // Up to `digits` decimal digits, at least one.
  int Number(int digits, const char* what) {
    int value = 0;
    int count = 0;
    // At most `digits` digits are read: Number(3) on "1234" takes 123 and leaves the 4.
    while (count < digits && std::isdigit(static_cast<unsigned char>(Peek()))) {
      value = value * 10 + (text_[position_++] - '0');
      ++count;
    }
    if (count == 0) throw Refused{std::string("expected ") + what + Where()};
    return value;
  }

  // Tells whether a daylight offset follows the daylight name; a comma instead starts the
  // transitions.
  bool AtTime() const {
    const char c = Peek();
    return c == '+' || c == '-' || std::isdigit(static_cast<unsigned char>(c));
  }

  // [+|-]hh[:mm[:ss]] in seconds.
  int64_t Time(int longestHours, const char* what) {
    int sign = 1;
    if (Take('-')) {
      sign = -1;
    } else {
      Take('+');
    }
    const int hours = Number(3, what);
    if (hours > longestHours) throw Refused{std::string(what) + " out of range" + Where()};
    int minutes = 0;
    int seconds = 0;
    if (Take(':')) {
      minutes = Number(2, what);
      if (Take(':')) seconds = Number(2, what);
    }
    if (minutes > 59 || seconds > 59) throw Refused{std::string(what) + " out of range" + Where()};
    // The sign covers the whole time: "-5:30" gives -19800 seconds.
    return sign * (int64_t{hours} * 3600 + minutes * 60 + seconds);
  }

  // ",Mm.w.d[/time]"
  ZoneTransition Transition(const char* what) {
    Expect(',', "','");
    if (!Take('M')) throw Refused{std::string(what) + " is not a month/week/day rule" + Where()};
    ZoneTransition transition;
    const int month = Number(2, "month");
    Expect('.', "'.'");
    const int week = Number(1, "week");
    Expect('.', "'.'");
    const int weekday = Number(1, "weekday");
    // Number never yields a negative value, so only the weekday's upper bound needs checking.
    if (month < 1 || month > 12 || week < 1 || week > 5 || weekday > 6)
      throw Refused{std::string(what) + " out of range" + Where()};
    int64_t time = kDefaultTransitionTime;
    if (Take('/')) time = Time(kLongestTransitionHours, "transition time");
    // A transition before midnight or at 24:00 and later falls on another weekday,
    // which no week-of-month rule states exactly.
    if (time < 0 || time >= kSecondsPerDay)
      throw Refused{std::string(what) + " happens outside its day" + Where()};
    transition.month = static_cast<uint16_t>(month);
    // day carries the week number of Mm.w.d, not a day of the month.
    transition.day = static_cast<uint16_t>(week);
    transition.dayOfWeek = static_cast<uint16_t>(weekday);
    // "/2:30:15" gives 9015 seconds: hour 2, minute 30, second 15.
    transition.hour = static_cast<uint16_t>(time / 3600);
    transition.minute = static_cast<uint16_t>(time / 60 % 60);
    transition.second = static_cast<uint16_t>(time % 60);
    return transition;
  }

 private:
  std::string_view text_;
  size_t position_ = 0;
};

int32_t Minutes(int64_t seconds, const char* what) {
  // "-0:30:15" is refused, since the rule keeps whole minutes.
  if (seconds % 60 != 0) throw Refused{std::string(what) + " is not a whole minute"};
  return static_cast<int32_t>(seconds / 60);
}

PosixZone Parse(std::string_view text) {
  Parser parser(text);
  PosixZone zone;
  zone.standardName = parser.Name("standard time");
  // POSIX offsets count west of Greenwich as positive, as Windows biases do.
  const int64_t standardOffset = parser.Time(kLongestOffsetHours, "standard offset");
  // "CET-1" gives -3600 seconds, a bias of -60 minutes.
  zone.rule.bias = Minutes(standardOffset, "standard offset");
  // A string that ends after the standard offset is a zone without daylight time; its daylight
  // name stays empty.
  if (parser.AtEnd()) return zone;

  zone.daylightName = parser.Name("daylight time");
  // Without an explicit offset, daylight time is one hour ahead: for CET, -7200 seconds.
  int64_t daylightOffset = standardOffset - 3600;
  if (parser.AtTime()) daylightOffset = parser.Time(kLongestOffsetHours, "daylight offset");
  if (parser.AtEnd()) throw Refused{"daylight time without transition rules"};
  // Stored relative to the bias: -120 - (-60) gives -60 for CEST.
  zone.rule.daylightBias = Minutes(daylightOffset, "daylight offset") - zone.rule.bias;
  zone.rule.daylightDate = parser.Transition("start of daylight time");
  zone.rule.standardDate = parser.Transition("end of daylight time");
  if (!parser.AtEnd()) throw Refused{"unexpected text" + parser.Where()};
  return zone;
}

}  // namespace

std::optional<PosixZone> ParsePosixTz(std::string_view text, std::string* problem) {
  try {
    return Parse(text);
  } catch (const Refused& refused) {
    if (problem) *problem = "TZ rule '" + std::string(text) + "': " + refused.reason;
    return std::nullopt;
  }
}

}  // namespace platform::posix
