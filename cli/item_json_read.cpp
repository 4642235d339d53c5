/*
 * Turns one JSON object from the `add` input into a store::ItemInput, checking each member by name
 * and throwing ItemJsonError for the first one it cannot take, with a path such as
 * "recipients[2].address". Small readers for text, bounded integers, dates, people, transitions
 * and zones each check the type and range of one value. ReadItemJson hands each member to them by
 * name, then, after the loop, fills in a default end, moves times out of the hour the system zone
 * skips, and checks the order of start and end and the all-day rule. Start and end are held aside
 * until the loop ends, so members may come in any order.
 */
#include <algorithm>
#include <functional>
#include <map>

#include "cli/iso_date.h"
#include "cli/item_json.h"
#include "cli/recurrence_json.h"
#include "engine/core/ole_date.h"
#include "engine/core/system_time_zone.h"
#include "engine/core/time_zone_conversion.h"
#include "platform/utf.h"

namespace mirelo::cli {
namespace {

using nlohmann::json;

std::u16string Text(const json& value, const std::string& member) {
  if (!value.is_string()) throw ItemJsonError(member, "must be a text");
  return platform::FromUtf8(value.get_ref<const std::string&>());
}

// An unsigned value above INT64_MAX is clamped to INT64_MAX so that it fails the range check
// instead of wrapping to a negative number: 18446744073709551615 becomes INT64_MAX and is refused.
// Every caller passes bounds inside int32_t, so the final narrowing keeps the value.
int32_t Integer(const json& value, const std::string& member, int64_t low, int64_t high) {
  if (!value.is_number_integer()) throw ItemJsonError(member, "must be a whole number");
  const bool isUnsigned = value.is_number_unsigned();
  const int64_t number =
      isUnsigned
          ? static_cast<int64_t>(std::min<uint64_t>(value.get<uint64_t>(), uint64_t{INT64_MAX}))
          : value.get<int64_t>();
  if (number < low || number > high)
    throw ItemJsonError(member,
                        "must be from " + std::to_string(low) + " to " + std::to_string(high));
  return static_cast<int32_t>(number);
}

// The message quotes the text as given, so the user sees their own input beside the two accepted
// forms.
IsoDate Date(const json& value, const std::string& member) {
  if (!value.is_string()) throw ItemJsonError(member, "must be a date or a date and time");
  const auto date = ParseIsoDate(value.get_ref<const std::string&>());
  if (!date)
    throw ItemJsonError(member, "'" + value.get<std::string>() +
                                    "' is not a date (2010-03-04) or local time "
                                    "(2010-03-04T09:30:00)");
  return *date;
}

// Only recipients pass withType, so "type" (1 to 3) is accepted there; on the organizer it falls
// through to the unknown-member error. The address is required and the name is optional.
store::PersonInput Person(const json& value, const std::string& member, bool withType) {
  if (!value.is_object()) throw ItemJsonError(member, "must be an object");
  store::PersonInput person;
  for (const auto& [key, field] : value.items()) {
    const std::string name = member + "." + key;
    if (key == "address") {
      person.address = Text(field, name);
    } else if (key == "name") {
      person.name = Text(field, name);
    } else if (key == "type" && withType) {
      person.type = Integer(field, name, 1, 3);
    } else {
      throw ItemJsonError(name, "is not a member of this object");
    }
  }
  if (person.address.empty()) throw ItemJsonError(member + ".address", "is missing or empty");
  // Address and name are checked in one pass over their concatenation; a '<', a '>' or any
  // character below 0x20 in either one refuses the whole person.
  for (const char16_t c : person.address + person.name)
    if (c == u'<' || c == u'>' || c < 0x20)
      throw ItemJsonError(member, "must not hold '<', '>' or control characters");
  return person;
}

// dayOfWeek runs 0 to 6 and day 0 to 5, read as the week of the month. A month of 0 means there is
// no transition, and IsValidTransition then does not apply.
SystemTime Transition(const json& value, const std::string& member) {
  if (!value.is_object()) throw ItemJsonError(member, "must be an object");
  SystemTime transition;
  for (const auto& [key, field] : value.items()) {
    const std::string name = member + "." + key;
    if (key == "month") {
      transition.month = static_cast<uint16_t>(Integer(field, name, 0, 12));
    } else if (key == "dayOfWeek") {
      transition.dayOfWeek = static_cast<uint16_t>(Integer(field, name, 0, 6));
    } else if (key == "day") {
      transition.day = static_cast<uint16_t>(Integer(field, name, 0, 5));
    } else if (key == "hour") {
      transition.hour = static_cast<uint16_t>(Integer(field, name, 0, 23));
    } else if (key == "minute") {
      transition.minute = static_cast<uint16_t>(Integer(field, name, 0, 59));
    } else if (key == "second") {
      transition.second = static_cast<uint16_t>(Integer(field, name, 0, 59));
    } else {
      throw ItemJsonError(name, "is not a member of a transition");
    }
  }
  if (transition.month != 0 && !IsValidTransition(transition))
    throw ItemJsonError(member, "is not a yearly transition (week of the month 1-5)");
  return transition;
}

// Of a zone's members only bias is required; hasBias tells a bias of 0 given from one that was
// left out.
store::TimeZoneInput Zone(const json& value, const std::string& member) {
  if (!value.is_object()) throw ItemJsonError(member, "must be an object");
  store::TimeZoneInput zone;
  bool hasBias = false;
  for (const auto& [key, field] : value.items()) {
    const std::string name = member + "." + key;
    if (key == "name") {
      zone.name = Text(field, name);
    } else if (key == "bias") {
      zone.rule.Bias = Integer(field, name, -1440, 1440);
      hasBias = true;
    } else if (key == "standardBias") {
      zone.rule.StandardBias = Integer(field, name, -1440, 1440);
    } else if (key == "daylightBias") {
      zone.rule.DaylightBias = Integer(field, name, -1440, 1440);
    } else if (key == "standardDate") {
      zone.rule.StandardDate = Transition(field, name);
    } else if (key == "daylightDate") {
      zone.rule.DaylightDate = Transition(field, name);
    } else {
      throw ItemJsonError(name, "is not a member of a time zone");
    }
  }
  if (!hasBias) throw ItemJsonError(member + ".bias", "is missing");
  return zone;
}

// FormatIsoDateTime is expected to give "YYYY-MM-DDThh:mm:ss"; characters 11 to 18 hold the time.
// For example "2010-03-04T00:00:00" is midnight, and text of any other length is not.
bool IsMidnight(double date) {
  const std::string text = FormatIsoDateTime(date);
  return text.size() == 19 && text.compare(11, 8, "00:00:00") == 0;
}

// How far a local time of the system zone lies inside the hour skipped when the
// clocks go forward: 0 for a time that exists. Such a time names no moment, and
// read as it stands it would land an hour early.
int64_t SkippedSeconds(double local) {
  // A time that exists comes back from the local-UTC-local round trip unchanged, giving 0. The max
  // keeps any negative difference at 0 as well.
  const double kept = UtcToLocalSystem(LocalToUtcSystem(local));
  return std::max<int64_t>(0, SecondsBetween(kept, local));
}

}  // namespace

store::ItemInput ReadItemJson(const json& item) {
  if (!item.is_object()) throw ItemJsonError("", "an item must be an object");
  store::ItemInput input;
  // Both stay optional until the loop ends, so that a missing start can be reported and a missing
  // end can be given a default.
  std::optional<IsoDate> start, end;
  for (const auto& [key, value] : item.items()) {
    if (key == "folder") {
      input.folder = Text(value, key);
    } else if (key == "entryId") {
      // Written by `list`; a new item gets an id of its own.
      if (!value.is_string() && !value.is_null()) throw ItemJsonError(key, "must be a text");
    } else if (key == "subject") {
      input.subject = Text(value, key);
    } else if (key == "body") {
      input.body = Text(value, key);
    } else if (key == "location") {
      input.location = Text(value, key);
    } else if (key == "resources") {
      input.resources = Text(value, key);
    } else if (key == "categories") {
      input.categories = Text(value, key);
    } else if (key == "start") {
      start = Date(value, key);
    } else if (key == "end") {
      end = Date(value, key);
    } else if (key == "allDay") {
      if (!value.is_boolean()) throw ItemJsonError(key, "must be true or false");
      input.allDay = value.get<bool>();
    } else if (key == "reminderMinutes") {
      // null leaves reminderMinutes unset. The upper bound is 525600, the minutes in a 365-day
      // year, times ten.
      if (!value.is_null()) input.reminderMinutes = Integer(value, key, 0, 525600 * 10);
    } else if (key == "sensitivity") {
      input.sensitivity = static_cast<outlook::Sensitivity>(Integer(value, key, 0, 3));
    } else if (key == "importance") {
      input.importance = static_cast<outlook::Importance>(Integer(value, key, 0, 2));
    } else if (key == "busyStatus") {
      input.busyStatus = static_cast<outlook::BusyStatus>(Integer(value, key, 0, 3));
    } else if (key == "meetingStatus") {
      const int32_t status = Integer(value, key, 0, 7);
      // Of 0 to 7 only 0 and the odd values pass: 2, 4 and 6 are refused.
      if (status % 2 == 0 && status != 0) throw ItemJsonError(key, "must be 0, 1, 3, 5 or 7");
      input.meetingStatus = static_cast<outlook::MeetingStatus>(status);
    } else if (key == "label") {
      input.label = Integer(value, key, 0, 10);
    } else if (key == "organizer") {
      if (!value.is_null()) input.organizer = Person(value, key, false);
    } else if (key == "recipients") {
      if (!value.is_array()) throw ItemJsonError(key, "must be a list");
      for (size_t i = 0; i < value.size(); ++i)
        input.recipients.push_back(Person(value[i], key + "[" + std::to_string(i) + "]", true));
    } else if (key == "globalObjectId") {
      if (!value.is_null()) input.globalObjectId = Text(value, key);
      // An empty id is treated like null, so globalObjectId stays unset.
      if (input.globalObjectId && input.globalObjectId->empty()) input.globalObjectId.reset();
    } else if (key == "timeZone") {
      if (!value.is_null()) input.timeZone = Zone(value, key);
    } else if (key == "recurrence") {
      if (!value.is_null()) input.recurrence = ReadRecurrenceJson(value, key);
    } else {
      // Any member not named above refuses the whole item, so a misspelt member cannot be dropped
      // without a word.
      throw ItemJsonError(key, "is not a member of an item");
    }
  }
  // Without a start the item cannot be placed, so it is refused.
  if (!start) throw ItemJsonError("start", "is missing");
  input.start = start->date;
  if (end) {
    input.end = end->date;
  } else {
    // As Outlook makes a new item: half an hour, or the whole day.
    input.end = input.allDay ? AddDays(input.start, 1) : AddMinutes(input.start, 30);
  }
  // What is added must list again: an end past the last day a date can be written
  // would be listed empty, and that list could not be added back.
  if (!end && !SplitOleDate(input.end))
    throw ItemJsonError("start", "leaves no room for the default end before the year 10000");
  // A time in the skipped hour goes forward as the clocks do (02:30 becomes 03:30);
  // an end goes with its start, so the item keeps its length.
  if (const int64_t skipped = SkippedSeconds(input.start)) {
    // An all-day item must stay on midnight, so a start inside the skipped hour is refused rather
    // than moved.
    if (input.allDay) throw ItemJsonError("start", "falls in the hour the clocks skip");
    input.start = AddSeconds(input.start, skipped);
    input.end = AddSeconds(input.end, skipped);
  } else if (const int64_t endSkipped = SkippedSeconds(input.end)) {
    if (input.allDay) throw ItemJsonError("end", "falls in the hour the clocks skip");
    input.end = AddSeconds(input.end, endSkipped);
  }
  // A shift can push a date past the last one that can be written, so both dates are checked again
  // after any move.
  if (!SplitOleDate(input.start) || !SplitOleDate(input.end))
    throw ItemJsonError("start", "leaves no room for the end before the year 10000");
  const auto startSeconds = OleDateToSeconds(input.start);
  const auto endSeconds = OleDateToSeconds(input.end);
  // Only a given end is compared with the start, and only when both convert to seconds; the
  // default end always lies after the start.
  if (end && startSeconds && endSeconds && *endSeconds < *startSeconds)
    throw ItemJsonError("end", "lies before the start");
  // endSeconds == startSeconds compares the optionals: an all-day item given "2010-03-04" as both
  // start and end is refused, while one given only a start gets the next midnight as its end and
  // passes.
  if (input.allDay &&
      (!IsMidnight(input.start) || !IsMidnight(input.end) || endSeconds == startSeconds))
    throw ItemJsonError("allDay", "an all-day item starts and ends at midnight of different days");
  return input;
}

}  // namespace mirelo::cli
