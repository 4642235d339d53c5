/*
 * Converts between the JSON form of an item's recurrence and store::RecurrenceInput, and writes an
 * Outlook recurrence pattern back out as JSON. Reading walks the object's members in any order and
 * checks each one's kind and range with the small Integer, Boolean, Date and Text helpers. Each
 * helper throws ItemJsonError naming the dotted path of the bad member, such as
 * "recurrence.exceptions[0].end". Exceptions are read by Exception, which takes the occurrence
 * fields through OccurrenceField. Writing reads the pattern and its exceptions, and emits for each
 * changed occurrence only the fields that differ from its series.
 */
#include "cli/recurrence_json.h"

#include "cli/iso_date.h"
#include "cli/item_json.h"
#include "engine/core/ole_date.h"
#include "engine/core/outlook/appointment_item.h"
#include "engine/core/outlook/com_error.h"
#include "engine/core/outlook/recurrence_exception.h"
#include "engine/core/outlook/recurrence_exceptions.h"
#include "engine/core/outlook/recurrence_pattern.h"
#include "platform/utf.h"

namespace mirelo::cli {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// Unsigned values above INT64_MAX are clamped to INT64_MAX before the range check, so a huge
// number is reported as out of range instead of wrapping negative. For example,
// 18446744073709551615 becomes INT64_MAX and fails. The cast to int32_t is reached only after the
// check, so `high` must fit in 32 bits; the largest bound passed here is 5256000.
int32_t Integer(const json& value, const std::string& member, int64_t low, int64_t high) {
  if (!value.is_number_integer()) throw ItemJsonError(member, "must be a whole number");
  const int64_t number =
      value.is_number_unsigned()
          ? static_cast<int64_t>(std::min<uint64_t>(value.get<uint64_t>(), uint64_t{INT64_MAX}))
          : value.get<int64_t>();
  if (number < low || number > high)
    throw ItemJsonError(member,
                        "must be from " + std::to_string(low) + " to " + std::to_string(high));
  return static_cast<int32_t>(number);
}

bool Boolean(const json& value, const std::string& member) {
  if (!value.is_boolean()) throw ItemJsonError(member, "must be true or false");
  return value.get<bool>();
}

// A non-string and a text that ParseIsoDate rejects fail with the same message. Only the parsed
// date value is kept, whether the text held a date alone or a local time.
double Date(const json& value, const std::string& member) {
  const auto date =
      value.is_string() ? ParseIsoDate(value.get_ref<const std::string&>()) : std::nullopt;
  if (!date)
    throw ItemJsonError(member, "must be a date (2010-03-04) or local time (2010-03-04T09:30:00)");
  return date->date;
}

std::u16string Text(const json& value, const std::string& member) {
  if (!value.is_string()) throw ItemJsonError(member, "must be a text");
  return platform::FromUtf8(value.get_ref<const std::string&>());
}

// The members of a changed occurrence that the series holds as well; false for others.
bool OccurrenceField(store::OccurrenceInput& changes, const std::string& key, const json& field,
                     const std::string& name) {
  if (key == "subject") {
    changes.subject = Text(field, name);
  } else if (key == "location") {
    changes.location = Text(field, name);
  } else if (key == "body") {
    changes.body = Text(field, name);
  } else if (key == "reminderMinutes") {
    // The flag is set even for null, so null is an explicit "no reminder" for the occurrence, not
    // "as the series"; reminderMinutes is then left unset. The bound is 525600 minutes (365 × 24 ×
    // 60) times ten, which is 5256000.
    changes.changesReminder = true;
    // As the item's member: null is no reminder.
    if (!field.is_null()) changes.reminderMinutes = Integer(field, name, 0, 525600 * 10);
  } else if (key == "busyStatus") {
    // Any value from 0 to 3 is cast straight into the enum.
    changes.busyStatus = static_cast<outlook::BusyStatus>(Integer(field, name, 0, 3));
  } else {
    return false;
  }
  return true;
}

// Members may come in any order, so the flags only record what was seen, and the rules between
// members are checked after the loop. A deleted entry with start or end is accepted, and those
// values are kept.
store::ExceptionInput Exception(const json& value, const std::string& member) {
  if (!value.is_object()) throw ItemJsonError(member, "must be an object");
  store::ExceptionInput exception;
  bool hasOriginal = false, hasStart = false, hasEnd = false, hasChanges = false;
  for (const auto& [key, field] : value.items()) {
    const std::string name = member + "." + key;
    if (OccurrenceField(exception.changes, key, field, name)) {
      hasChanges = true;
    } else if (key == "originalDate") {
      exception.originalDate = Date(field, name);
      hasOriginal = true;
    } else if (key == "deleted") {
      exception.deleted = Boolean(field, name);
    } else if (key == "start") {
      exception.start = Date(field, name);
      hasStart = true;
    } else if (key == "end") {
      exception.end = Date(field, name);
      hasEnd = true;
    } else {
      throw ItemJsonError(name, "is not a member of an exception");
    }
  }
  if (!hasOriginal) throw ItemJsonError(member + ".originalDate", "is missing");
  if (exception.deleted && hasChanges)
    throw ItemJsonError(member, "a deleted occurrence has no fields of its own");
  if (!exception.deleted && (!hasStart || !hasEnd))
    throw ItemJsonError(member, "a moved or changed occurrence needs its start and end");
  // Equal start and end pass, so an occurrence of zero length is allowed.
  if (!exception.deleted && OleDateToSeconds(exception.end) < OleDateToSeconds(exception.start))
    throw ItemJsonError(member + ".end", "lies before the start");
  return exception;
}

// Null when no reminder is set, so two items without reminders compare equal whatever minutes they
// hold.
std::optional<int32_t> Reminder(outlook::AppointmentItem& item) {
  if (!item.ReminderSet()) return std::nullopt;
  return item.ReminderMinutesBeforeStart();
}

// Only what differs from the series: the rest follows the series when it changes.
void WriteOccurrenceFields(outlook::AppointmentItem& occurrence, outlook::AppointmentItem& series,
                           ordered_json& one) {
  const auto text = [&](const char* name, const std::u16string& own, const std::u16string& all) {
    if (own != all) one[name] = platform::ToUtf8(own);
  };
  text("subject", occurrence.Subject(), series.Subject());
  text("location", occurrence.Location(), series.Location());
  text("body", occurrence.Body(), series.Body());
  const auto reminder = Reminder(occurrence);
  // An occurrence that lost its reminder is written as null, which OccurrenceField reads back as
  // "no reminder".
  if (reminder != Reminder(series))
    one["reminderMinutes"] = reminder ? ordered_json(*reminder) : ordered_json();
  if (occurrence.BusyStatus() != series.BusyStatus())
    one["busyStatus"] = static_cast<int32_t>(occurrence.BusyStatus());
}

}  // namespace

// Only "type" is required; any member left out keeps RecurrenceInput's default, and an unknown
// member throws.
store::RecurrenceInput ReadRecurrenceJson(const json& value, const std::string& member) {
  if (!value.is_object()) throw ItemJsonError(member, "must be an object");
  store::RecurrenceInput input;
  bool hasType = false;
  for (const auto& [key, field] : value.items()) {
    const std::string name = member + "." + key;
    if (key == "type") {
      const int32_t type = Integer(field, name, 0, 6);
      // The range check comes first, so for example 9 reports "from 0 to 6", while 4 passes it and
      // is then rejected here.
      if (!outlook::IsRecurrenceType(type)) throw ItemJsonError(name, "must be 0, 1, 2, 3, 5 or 6");
      input.type = static_cast<outlook::RecurrenceType>(type);
      hasType = true;
    } else if (key == "interval") {
      input.interval = Integer(field, name, 0, 999);
    } else if (key == "dayOfWeekMask") {
      input.dayOfWeekMask = Integer(field, name, 0, 127);
    } else if (key == "dayOfMonth") {
      input.dayOfMonth = Integer(field, name, 0, 31);
    } else if (key == "instance") {
      input.instance = Integer(field, name, 0, 5);
    } else if (key == "monthOfYear") {
      input.monthOfYear = Integer(field, name, 0, 12);
    } else if (key == "patternStart") {
      input.patternStart = Date(field, name);
    } else if (key == "patternEnd") {
      // Null leaves the member unset, which is how WriteRecurrenceJson writes a series with no
      // end.
      if (!field.is_null()) input.patternEnd = Date(field, name);
    } else if (key == "occurrences") {
      if (!field.is_null()) input.occurrences = Integer(field, name, 1, 999999);
    } else if (key == "noEnd") {
      input.noEnd = Boolean(field, name);
    } else if (key == "exceptions") {
      if (!field.is_array()) throw ItemJsonError(name, "must be a list");
      // Each entry's path carries its index, so a bad third entry reports as
      // "<member>.exceptions[2]...".
      for (size_t i = 0; i < field.size(); ++i)
        input.exceptions.push_back(Exception(field[i], name + "[" + std::to_string(i) + "]"));
    } else {
      throw ItemJsonError(name, "is not a member of a recurrence");
    }
  }
  if (!hasType) throw ItemJsonError(member + ".type", "is missing");
  // With neither a count nor an end date the series runs on; this overrides an explicit "noEnd":
  // false as well.
  if (!input.occurrences && !input.patternEnd) input.noEnd = true;
  return input;
}

// Every member is written. When noEnd is true, occurrences and patternEnd are null, which
// ReadRecurrenceJson skips, so this output can be read back.
ordered_json WriteRecurrenceJson(outlook::RecurrencePattern& pattern) {
  ordered_json json;
  json["type"] = static_cast<int32_t>(pattern.RecurrenceType());
  json["interval"] = pattern.Interval();
  json["dayOfWeekMask"] = pattern.DayOfWeekMask();
  json["dayOfMonth"] = pattern.DayOfMonth();
  json["instance"] = pattern.Instance();
  json["monthOfYear"] = pattern.MonthOfYear();
  json["patternStart"] = FormatIsoDate(pattern.PatternStartDate());
  const bool noEnd = pattern.NoEndDate();
  json["noEnd"] = noEnd;
  json["occurrences"] = noEnd ? ordered_json() : ordered_json(pattern.Occurrences());
  json["patternEnd"] =
      noEnd ? ordered_json() : ordered_json(FormatIsoDate(pattern.PatternEndDate()));
  ordered_json exceptions = ordered_json::array();
  const auto series = pattern.Parent();
  const auto list = pattern.Exceptions();
  // The exception list is indexed from 1 to Count().
  for (int32_t i = 1; i <= list->Count(); ++i) {
    const auto exception = list->Item(i);
    ordered_json one;
    one["originalDate"] = FormatIsoDateTime(exception->OriginalDate());
    one["deleted"] = exception->Deleted();
    // A deleted occurrence has no appointment to read, so only its original date and flag are
    // written.
    if (!exception->Deleted()) {
      const auto changed = exception->GetAppointmentItem();
      one["start"] = FormatIsoDateTime(changed->Start());
      one["end"] = FormatIsoDateTime(changed->End());
      WriteOccurrenceFields(*changed, *series, one);
    }
    exceptions.push_back(std::move(one));
  }
  json["exceptions"] = std::move(exceptions);
  return json;
}

}  // namespace mirelo::cli
