"""Round trip of random series: a seeded generator makes series of every pattern
type in the tool's JSON, `mirelo add` stores them, `mirelo export` writes them to
iCalendar (one file, and one file per item), and two independent readers expand the
files over two years: python-icalendar with python-dateutil, and libical (Debian's
GObject bindings). Each series must expand to the occurrences, start and end, that
`mirelo list --occurrences` gives. Every file must also parse in libical without an
X-LIC-ERROR.

With --vcal-expand (tests/engine/export/vcal_expand.cpp, built where KDE's calendar
core library is found) the same store goes to vCalendar 1.0 in both modes as well,
and that library expands the `.vcs` files. 1.0 cannot carry everything: the series
it cannot say must be refused, and the differences its limits bring are computed
(vcs_model) and printed, not failed.

Usage: roundtrip_series.py MIRELO WORK_DIR [--vcal-expand PROGRAM] [SEED]
"""
import calendar
import collections
import datetime
import json
import os
import pathlib
import quopri
import random
import shutil
import subprocess
import sys
import zoneinfo

import gi

gi.require_version("ICalGLib", "3.0")
from dateutil import rrule as dateutil_rrule  # noqa: E402
from dateutil.rrule import rrulestr  # noqa: E402
from gi.repository import ICalGLib  # noqa: E402
from icalendar import Calendar  # noqa: E402
from icalendar.timezone_cache import _timezone_cache  # noqa: E402

SERIES = 150  # a zone: 1 200 series in all, and a run well within a minute
WINDOW = (datetime.datetime(2010, 1, 1), datetime.datetime(2011, 12, 31, 23, 59))
SYSTEM_ZONES = ("Europe/Berlin", "America/New_York", "Asia/Tokyo", "Australia/Sydney",
                "Europe/London", "America/Los_Angeles", "Asia/Kolkata", "UTC")
# Differences that are understood, by system zone and subject, each with its reason:
# they are printed and do not fail the test. None is left.
KNOWN = {}
TYPE_NAMES = {0: "daily", 1: "weekly", 2: "monthly", 3: "month-nth", 5: "yearly",
              6: "year-nth"}


def transition(month, week, hour):
    return {"month": month, "dayOfWeek": 0, "day": week, "hour": hour, "minute": 0,
            "second": 0}


NO_TRANSITION = transition(0, 0, 0)

# Zones an item may carry, in Outlook's form, with the tz database zone whose rules
# they state for the years of the test. Names with a quote and a comma must survive
# the TZID parameter.
ITEM_ZONES = [
    ("America/New_York", {"name": "(UTC-05:00) Eastern Time (US & Canada)", "bias": 300,
                          "standardBias": 0, "daylightBias": -60,
                          "standardDate": transition(11, 1, 2),
                          "daylightDate": transition(3, 2, 2)}),
    ("America/Los_Angeles", {"name": "Pacific \"West\", Coast", "bias": 480,
                             "standardBias": 0, "daylightBias": -60,
                             "standardDate": transition(11, 1, 2),
                             "daylightDate": transition(3, 2, 2)}),
    ("Asia/Tokyo", {"name": "(UTC+09:00) Osaka, Sapporo, Tokyo", "bias": -540,
                    "standardBias": 0, "daylightBias": 0,
                    "standardDate": NO_TRANSITION, "daylightDate": NO_TRANSITION}),
    ("Europe/London", {"name": "GMT Standard Time", "bias": 0, "standardBias": 0,
                       "daylightBias": -60, "standardDate": transition(10, 5, 2),
                       "daylightDate": transition(3, 5, 1)}),
    ("Australia/Sydney", {"name": "AUS Eastern", "bias": -600, "standardBias": 0,
                          "daylightBias": -60, "standardDate": transition(4, 1, 3),
                          "daylightDate": transition(10, 1, 2)}),
]


def run(zone, *args):
    result = subprocess.run(args, capture_output=True, text=True,
                            env=dict(os.environ, TZ=zone))
    if result.returncode != 0:
        sys.exit(f"{' '.join(args)} failed ({result.returncode}): {result.stdout}"
                 f"{result.stderr}")
    return result.stdout


def random_mask(rng, most):
    days = rng.sample(range(7), rng.randint(1, most))
    return sum(1 << d for d in days)


def nth_mask(rng):
    """One weekday mostly; sometimes several ("the last weekday"), which vCalendar 1.0
    cannot say."""
    return random_mask(rng, 5) if rng.random() < 0.2 else 1 << rng.randrange(7)


def random_pattern(rng, kind, first_day):
    """A pattern of the given type with the features that tripped readers."""
    pattern = {"type": kind}
    if kind == 0:
        pattern["interval"] = rng.choice([0, 0, 1, 2, 3, 5])
        if pattern["interval"] == 0 and rng.random() < 0.7:
            pattern["dayOfWeekMask"] = random_mask(rng, 5)
    elif kind == 1:
        pattern["interval"] = rng.choice([0, 1, 2, 2, 3])
        mask = random_mask(rng, 3)
        if rng.random() < 0.4:
            mask |= 1  # Sunday: weeks counted from another weekday go wrong
        pattern["dayOfWeekMask"] = mask
    elif kind == 2:
        pattern["interval"] = rng.choice([1, 1, 2, 3])
        pattern["dayOfMonth"] = rng.choice([rng.randint(1, 28), 29, 30, 31, 31])
    elif kind == 3:
        pattern["interval"] = rng.choice([1, 1, 2])
        pattern["instance"] = rng.randint(1, 5)
        pattern["dayOfWeekMask"] = nth_mask(rng)
    elif kind == 5:
        pattern["interval"] = rng.choice([1, 1, 2, 3])
        pattern["monthOfYear"] = rng.randint(1, 12)
        pattern["dayOfMonth"] = rng.choice([rng.randint(1, 28), 29, 30, 31])
    else:
        pattern["interval"] = rng.choice([1, 1, 2])
        pattern["instance"] = rng.randint(1, 5)
        pattern["dayOfWeekMask"] = nth_mask(rng)
        pattern["monthOfYear"] = rng.randint(1, 12)
    end = rng.random()
    if end < 0.4:
        pattern["noEnd"] = True
    elif end < 0.8:
        pattern["occurrences"] = rng.randint(1, 25)
    else:
        # Yearly series may first fall years after their start.
        days = rng.randint(1200, 1500) if kind in (5, 6) else rng.randint(40, 600)
        if kind in (2, 3):
            # A monthly series whose day has passed in its first month starts an
            # interval later; the store, as Outlook, refuses an end before that.
            days = max(days, 31 * (pattern["interval"] + 1))
        pattern["patternEnd"] = (first_day + datetime.timedelta(days=days)).isoformat()
    return pattern


def random_series(rng, number, system_zone):
    kind = rng.choice(sorted(TYPE_NAMES))
    all_day = rng.random() < 0.25
    own_zone = rng.choice(ITEM_ZONES) if rng.random() < 0.4 else None
    day = datetime.date(2010, 1, 1) + datetime.timedelta(days=rng.randint(0, 400))
    item = {"subject": f"S{number:03d} {TYPE_NAMES[kind]}"}
    if all_day:
        item["allDay"] = True
        item["start"] = day.isoformat()
        item["end"] = (day + datetime.timedelta(days=rng.choice([1, 1, 2]))).isoformat()
    else:
        # A wall-clock time of the item's zone away from the hours clocks change in.
        wall = datetime.datetime.combine(day, datetime.time(rng.randint(5, 21),
                                                            rng.choice([0, 15, 30, 45])))
        if own_zone:
            wall = (wall.replace(tzinfo=zoneinfo.ZoneInfo(own_zone[0]))
                    .astimezone(zoneinfo.ZoneInfo(system_zone)).replace(tzinfo=None))
        item["start"] = wall.isoformat()
        item["end"] = (wall + datetime.timedelta(minutes=rng.choice([15, 30, 60, 90]))
                       ).isoformat()
    if own_zone:
        item["timeZone"] = own_zone[1]
        item["_zone"] = own_zone[0]
    item["recurrence"] = random_pattern(rng, kind, day)
    return item


def stored(items):
    """The items as `mirelo add` takes them, without the generator's notes."""
    return [{k: v for k, v in item.items() if not k.startswith("_")} for item in items]


def parse_listed(text):
    found = collections.defaultdict(list)
    for line in text.splitlines():
        start, end, subject = line.split("  ", 2)
        found[subject].append((start, end))
    return found


def ambiguous(text, zone):
    local = datetime.datetime.fromisoformat(text)
    return (local.replace(tzinfo=zone, fold=0).utcoffset() !=
            local.replace(tzinfo=zone, fold=1).utcoffset())


def add_exceptions(rng, items, listed, system_zone):
    """Deletes and moves a few occurrences of some series, as the store lists them.
    A moved occurrence stays on its day in the series' zone: the store, as Outlook,
    refuses one that shares its day with another occurrence."""
    system = zoneinfo.ZoneInfo(system_zone)
    for item in items:
        occurrences = listed.get(item["subject"], [])
        if len(occurrences) < 3 or rng.random() < 0.5:
            continue
        own = zoneinfo.ZoneInfo(item.get("_zone", system_zone))
        # A local time the clocks pass twice names no one occurrence.
        plain = [o for o in occurrences[:-1] if not ambiguous(o[0], system)]
        exceptions = []
        for start, _end in rng.sample(plain, min(3, len(plain))):
            if rng.random() < 0.5:
                exceptions.append({"originalDate": start, "deleted": True})
                continue
            begin = datetime.datetime.fromisoformat(start)
            if item.get("allDay"):
                # A longer stay, from the same day.
                finish = begin + datetime.timedelta(days=rng.choice([2, 3]))
            else:
                day = begin.replace(tzinfo=system).astimezone(own).date()
                shifted = begin + datetime.timedelta(minutes=rng.choice([-90, -30, 45, 120]))
                if shifted.replace(tzinfo=system).astimezone(own).date() == day:
                    begin = shifted
                finish = begin + datetime.timedelta(minutes=rng.choice([10, 75, 150]))
            exceptions.append({"originalDate": start, "deleted": False,
                               "start": begin.isoformat(), "end": finish.isoformat()})
        item["recurrence"]["exceptions"] = exceptions


# --- python-icalendar with python-dateutil -----------------------------------------

def as_local(value, system):
    """A DTSTART-like value as the system's local time, text as the tool prints it."""
    if not isinstance(value, datetime.datetime):
        return datetime.datetime(value.year, value.month, value.day)
    if value.tzinfo is None:
        return value
    return value.astimezone(system).replace(tzinfo=None)


def localize(naive, zone):
    if zone is None:
        return naive
    if hasattr(zone, "localize"):
        return zone.localize(naive)
    return naive.replace(tzinfo=zone)


def dateutil_series(master, overrides, system):
    start = master.decoded("DTSTART")
    end = master.decoded("DTEND")
    all_day = not isinstance(start, datetime.datetime)
    zone = None if all_day else start.tzinfo
    naive = (datetime.datetime(start.year, start.month, start.day) if all_day
             else start.replace(tzinfo=None))
    duration = ((end - start) if all_day else
                (end.astimezone(datetime.timezone.utc) - start.astimezone(datetime.timezone.utc)))
    rule = rrulestr(master["RRULE"].to_ical().decode(), dtstart=naive)
    margin = datetime.timedelta(days=3)
    starts = set(rule.between(WINDOW[0] - margin, WINDOW[1] + margin, inc=True))
    for name in ("EXDATE", "RDATE"):
        found = master.get(name)
        lists = [] if found is None else found if isinstance(found, list) else [found]
        values = {as_wall(one.dt) for group in lists for one in group.dts}
        starts = starts - values if name == "EXDATE" else starts | values
    replaced = {as_wall(o.decoded("RECURRENCE-ID")) for o in overrides}
    result = []
    for naive_start in sorted(starts - replaced):
        if all_day:
            result.append((naive_start, naive_start + duration))
        else:
            aware = localize(naive_start, zone)
            result.append((as_local(aware, system),
                           as_local((aware.astimezone(datetime.timezone.utc) + duration), system)))
    for override in overrides:
        result.append((as_local(override.decoded("DTSTART"), system),
                       as_local(override.decoded("DTEND"), system)))
    return result


def as_wall(value):
    if not isinstance(value, datetime.datetime):
        return datetime.datetime(value.year, value.month, value.day)
    return value.replace(tzinfo=None)


def dateutil_read(path, system):
    # python-icalendar keeps the first zone of a TZID for the whole process; the same
    # name ("(GMT+00:00)") means another zone under another system zone.
    _timezone_cache.clear()
    calendar = Calendar.from_ical(path.read_bytes())
    masters, overrides = {}, collections.defaultdict(list)
    for component in calendar.walk("VEVENT"):
        if "RECURRENCE-ID" in component:
            overrides[str(component["UID"])].append(component)
        elif "RRULE" in component:
            masters[str(component["UID"])] = component
    found = {}
    for uid, master in masters.items():
        try:
            found[str(master["SUMMARY"])] = dateutil_series(master, overrides[uid], system)
        except (KeyError, ValueError, TypeError, AttributeError) as error:
            # A series the reader cannot take is read as none at all.
            print(f"{path.name}: '{master.get('SUMMARY')}' cannot be read: {error!r}")
            found[str(master["SUMMARY"])] = []
    return found


# --- libical -------------------------------------------------------------------------

def libical_time(value, system):
    if value.is_date():
        return datetime.datetime(value.get_year(), value.get_month(), value.get_day())
    seconds = value.as_timet_with_zone(value.get_timezone() or ICalGLib.Timezone.get_utc_timezone())
    return datetime.datetime.fromtimestamp(seconds, system).replace(tzinfo=None)


def recurrence_id(override, calendar):
    """RECURRENCE-ID with its zone: libical leaves the TZID of this one unresolved."""
    value = override.get_recurrenceid()
    prop = override.get_first_property(ICalGLib.PropertyKind.RECURRENCEID_PROPERTY)
    tzid = prop.get_parameter_as_string("TZID")
    if tzid and not value.is_date():
        value.set_timezone(calendar.get_timezone(tzid))
    return value


def libical_read(path, system):
    text = path.read_text(encoding="utf-8")
    calendar = ICalGLib.Component.new_from_string(text)
    errors = [line for line in calendar.as_ical_string().splitlines()
              if line.startswith("X-LIC-ERROR")]
    masters, overrides = {}, collections.defaultdict(list)
    event = calendar.get_first_component(ICalGLib.ComponentKind.VEVENT_COMPONENT)
    while event:
        uid = event.get_uid()
        if event.get_first_property(ICalGLib.PropertyKind.RECURRENCEID_PROPERTY):
            overrides[uid].append(event)
        elif event.get_first_property(ICalGLib.PropertyKind.RRULE_PROPERTY):
            masters[uid] = event
        event = calendar.get_next_component(ICalGLib.ComponentKind.VEVENT_COMPONENT)
    utc = ICalGLib.Timezone.get_utc_timezone()
    begin = ICalGLib.Time.new_from_timet_with_zone(
        int((WINDOW[0] - datetime.timedelta(days=3)).timestamp()), 0, utc)
    finish = ICalGLib.Time.new_from_timet_with_zone(
        int((WINDOW[1] + datetime.timedelta(days=3)).timestamp()), 0, utc)
    found = {}
    for uid, master in masters.items():
        all_day = master.get_dtstart().is_date()
        replaced = {libical_time(recurrence_id(o, calendar), system) for o in overrides[uid]}
        days = (libical_time(master.get_dtend(), system) -
                libical_time(master.get_dtstart(), system))
        spans = []

        def take(_component, span, _data, spans=spans, all_day=all_day, days=days):
            if all_day:
                # Dates are floating; libical counts them from midnight UTC and ends
                # the span a second before the last day is over.
                first = datetime.datetime.fromtimestamp(span.get_start(), datetime.timezone.utc)
                spans.append((first.replace(tzinfo=None), first.replace(tzinfo=None) + days))
            else:
                spans.append(tuple(datetime.datetime.fromtimestamp(t, system).replace(tzinfo=None)
                                   for t in (span.get_start(), span.get_end())))

        master.foreach_recurrence(begin, finish, take, None)
        spans = [s for s in spans if s[0] not in replaced]
        for override in overrides[uid]:
            spans.append((libical_time(override.get_dtstart(), system),
                          libical_time(override.get_dtend(), system)))
        found[master.get_summary()] = spans
    return found, errors


# --- vCalendar 1.0, read by KDE's calendar core library ------------------------------

# What that library does with the files, verified with hand-written files, and what
# the test does about it:
# - it builds no zone from the TZ and DAYLIGHT lines (it looks for a zone named
#   "VCAL" and the TZ value, which Qt never has) and reads local times in the
#   calendar's zone: the test gives it the tz database zone the file's lines stand
#   for, and checks the lines against that zone itself (zone_lines_differ);
# - it never reads RDATE, and of EXDATE values separated by ';', as vCalendar 1.0
#   separates them, it keeps only the first (it splits on ','): vcal_expand adds
#   those values and says how many;
# - its parser reports "pop on empty Object Stack" at the last line of every file,
#   a hand-written minimal one too, after it has read everything: ignored.
KCAL_NOISE = ("pop on empty Object Stack", " at line ")
# What vCalendar 1.0, or the library, makes of some series, by key, with the reason:
# vcs_model computes the occurrences each gives, and a series that reads so is
# printed, not failed.
VCS_KNOWN = {
    "moved": "a moved occurrence is an RDATE and takes the series' duration",
    "hour": "one file has one zone: a series of another zone keeps its first start's time "
            "in the file's zone (or in UTC, where that is closer) and is an hour off on the "
            "dates the two zones' clocks are another distance apart than then",
    "all-day": "1.0 has no dates: an all-day series lasts from midnight to midnight, 24 "
               "hours, also on the days clocks change",
    # Seen in the library's expansions: a local time in the hour summer time skips
    # gives no occurrence, and a series that ends after a count ends one later.
    "gap": "the library drops an occurrence at a time of day the file's zone skips that "
           "day (one file: the first start's time on the day the file's zone changes "
           "clocks, the series' zone at another hour)",
    # KCalendarCore's VCalFormat takes an EXDATE value at 00:00:00 for a date.
    "midnight": "the library reads an EXDATE at midnight as the whole day, which takes "
                "out an occurrence moved to a later hour of that day",
    # Verified with a hand-written "W2 SU WE" file: the library puts the Sunday in the
    # week before the Wednesday. 1.0 names no week start.
    "week start": "the library counts weeks from Monday (ISO 8601), the store from Sunday: "
                  "every n-th week a Sunday goes with other days",
}


def meets_short_february(stored_pattern):
    """Whether a series on the 29th or 30th falls in a February without that day, on
    its last day: 1.0 readers skip such months. `stored_pattern` as `list --json`
    gives it, with the pattern's start and end."""
    kind, day = stored_pattern["type"], stored_pattern["dayOfMonth"]
    if kind not in (2, 5) or not 29 <= day <= 30:
        return False
    start = datetime.date.fromisoformat(stored_pattern["patternStart"])
    end = (start.replace(year=start.year + 400) if stored_pattern["noEnd"]
           else datetime.date.fromisoformat(stored_pattern["patternEnd"]))
    step = max(stored_pattern["interval"], 1) * (12 if kind == 5 else 1)
    month = (start.year * 12 + (stored_pattern["monthOfYear"] if kind == 5 else start.month) - 1)
    while True:
        year, number = divmod(month, 12)
        days = calendar.monthrange(year, number + 1)[1]
        when = datetime.date(year, number + 1, min(day, days))
        if when > end:
            return False
        if when >= start and days < day:
            return True
        # Months count from the pattern's start, the first one too.
        month += step


def has_daylight_time(zone):
    """Whether the zone changes clocks, and whether its summer time comes in the
    northern summer."""
    winter, summer = (datetime.datetime(2010, month, 1, tzinfo=zone).utcoffset()
                      for month in (1, 7))
    return winter != summer, summer > winter


def file_scale(item, system_zone):
    """The time scale a series goes out in in the one .vcs file: the system's local
    time, or UTC where that keeps the series' own zone better (a zone without
    daylight time, or one changing clocks in the other half of the year)."""
    system = zoneinfo.ZoneInfo(system_zone)
    if "_zone" not in item or item.get("allDay") or item["_zone"] == system_zone:
        return system
    own_daylight, own_north = has_daylight_time(zoneinfo.ZoneInfo(item["_zone"]))
    system_daylight, system_north = has_daylight_time(system)
    if own_daylight and system_daylight and own_north == system_north:
        return system
    return datetime.timezone.utc


def vcs_refusal(item, stored_pattern, first_start, system_zone, one_file):
    """Why the export must refuse the series in vCalendar 1.0, or None."""
    pattern = item["recurrence"]
    kind, mask = pattern["type"], pattern.get("dayOfWeekMask", 0)
    if kind in (3, 6) and mask & (mask - 1):
        return "the n-th of several weekdays"
    if meets_short_february(stored_pattern):
        return "the 29th or 30th of a month that meets a shorter February"
    # An all-day series is written in the system's zone, on its days, in any file.
    if not one_file or "_zone" not in item or item.get("allDay"):
        return None
    # In the one file the series goes out in the file's time scale, its days moved by
    # the days between its first start there and in its own zone.
    moment = datetime.datetime.fromisoformat(first_start).replace(
        tzinfo=zoneinfo.ZoneInfo(system_zone))
    here = moment.astimezone(file_scale(item, system_zone))
    own = moment.astimezone(zoneinfo.ZoneInfo(item["_zone"]))
    shift = (here.date() - own.date()).days
    if shift == 0:
        return None
    if kind in (3, 6):
        return "an n-th weekday moved to another day"
    if kind in (2, 5):
        day = pattern["dayOfMonth"]
        if day > 28 or not 1 <= day + shift <= 28:
            return "a day at a month's end moved to another day"
    days = [d + shift for d in range(7) if pattern.get("dayOfWeekMask", 0) >> d & 1]
    if kind == 1 and pattern["interval"] > 1 and len(days) > 1 and not all(
            0 <= d <= 6 for d in days):
        return "several days every n-th week, one moved into another week"
    return None


def zone_lines_differ(path, zone_name, days):
    """Whether the file's TZ and DAYLIGHT lines give another offset than the zone at
    noon of one of `days`: the first such day, or None."""
    standard, summers = None, []
    for line in path.read_text(encoding="latin-1").splitlines():
        if line.startswith("TZ:"):
            standard = offset_minutes(line[3:])
        elif line.startswith("DAYLIGHT:TRUE;"):
            _flag, offset, begin, end = line.split(":", 1)[1].split(";")[:4]
            summers.append((offset_minutes(offset),
                            datetime.datetime.strptime(begin, "%Y%m%dT%H%M%S"),
                            datetime.datetime.strptime(end, "%Y%m%dT%H%M%S")))
    zone = zoneinfo.ZoneInfo(zone_name)
    for day in sorted(days):
        noon = datetime.datetime.combine(day, datetime.time(12))
        said = next((o for o, b, e in summers if b <= noon < e), standard)
        if said is None or (datetime.timedelta(minutes=said) !=
                            noon.replace(tzinfo=zone).utcoffset()):
            return day
    return None


def offset_minutes(text):
    sign = -1 if text.startswith("-") else 1
    hours, minutes = text.lstrip("+-").split(":")
    return sign * (int(hours) * 60 + int(minutes))


def kcal_read(program, system_zone, files):
    """The series of (read zone, path) pairs as KDE's library expands them, by path and
    summary, with the library's words on what it could not read."""
    margin = datetime.timedelta(days=3)
    args = [program, system_zone, (WINDOW[0] - margin).date().isoformat(),
            (WINDOW[1] + margin).date().isoformat()]
    for zone, path in files:
        args += [zone, str(path)]
    result = subprocess.run(args, capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit(f"vcal_expand failed ({result.returncode}): {result.stderr}")
    found = collections.defaultdict(dict)
    for line in result.stdout.splitlines():
        series = json.loads(line)
        found[series["file"]][series["summary"]] = [
            (datetime.datetime.fromisoformat(s), datetime.datetime.fromisoformat(e))
            for s, e in series["occurrences"]]
    notes = [line for line in result.stderr.splitlines()
             if not any(noise in line for noise in KCAL_NOISE)]
    return found, notes


def aware(naive, zone):
    return naive.replace(tzinfo=zone)


def wall(moment, zone):
    return moment.astimezone(zone).replace(tzinfo=None)


def in_reader_zone(naive, zone):
    """A local time of a file as the moment KDE's library makes of it: of a time the
    clocks pass twice, the second (Qt's choice, seen in the library's expansions)."""
    moment = naive.replace(tzinfo=zone)
    later = naive.replace(tzinfo=zone, fold=1)
    return later if moment.utcoffset() != later.utcoffset() else moment


def midnight_exdate(path, subject, zone_name):
    """The day the library takes out whole for the series: the first EXDATE value of
    its event when that is a midnight, as (date, zone of that date), else None. The
    library reads only that value itself (vcal_expand adds the others)."""
    event, summary = [], None
    for line in path.read_bytes().decode("latin-1").replace("=\r\n", "").split("\r\n"):
        if line == "BEGIN:VEVENT":
            event, summary = [], None
        elif line.startswith("SUMMARY"):
            value = line.split(":", 1)[1]
            if "QUOTED-PRINTABLE" in line:
                value = quopri.decodestring(value.encode("latin-1")).decode("utf-8")
            summary = value
        elif line == "END:VEVENT" and summary == subject:
            break
        event.append(line)
    else:
        return None
    values = [line.split(":", 1)[1] for line in event if line.startswith("EXDATE")]
    if not values:
        return None
    first = values[0].split(";")[0].split(",")[0]
    if first[9:15] != "000000":
        return None
    zone = datetime.timezone.utc if first.endswith("Z") else zoneinfo.ZoneInfo(zone_name)
    return datetime.date(int(first[:4]), int(first[4:6]), int(first[6:8])), zone


def vcs_model(item, stored_pattern, draft, system_zone, one_file, whole_day=None):
    """The occurrences that vCalendar 1.0 carries for the series, and read by KDE's
    library, where they cannot be the store's; and the limits that made them differ
    (keys of VCS_KNOWN; an empty list: none did). `draft` lists the series before its
    occurrences were deleted and moved; `whole_day` is midnight_exdate's."""
    system = zoneinfo.ZoneInfo(system_zone)
    utc = datetime.timezone.utc
    starts = [(datetime.datetime.fromisoformat(s), datetime.datetime.fromisoformat(e))
              for s, e in draft]
    if not starts:
        return None, []
    first, first_end = starts[0]
    limits = set()
    # The zone the file's times are in, and how many days its rule moved.
    own = zoneinfo.ZoneInfo(item["_zone"]) if "_zone" in item and not item.get("allDay") else None
    # Of the store's occurrences, which all keep one wall clock of the series' zone and
    # last as long, one whose times name one moment each tells both.
    plain = [(s, e) for s, e in starts if not ambiguous(s.isoformat(), system) and
             not ambiguous(e.isoformat(), system)] or [(first, first_end)]
    own_time = aware(plain[0][0], system).astimezone(own).time() if own else None

    def store_instant(naive):
        # The store's local time as a moment: of two, the one on the series' wall clock.
        if own is None:
            return naive.replace(tzinfo=system)
        for fold in (0, 1):
            moment = naive.replace(tzinfo=system, fold=fold)
            if moment.astimezone(own).time() == own_time:
                return moment
        return naive.replace(tzinfo=system)

    in_own = store_instant(first).astimezone(own) if own else None
    # 1.0 has no dates: every occurrence lasts as long as the first, midnight to
    # midnight of an all-day series too, an hour more or less where clocks change.
    duration = (aware(plain[0][1], system).astimezone(utc) -
                store_instant(plain[0][0]).astimezone(utc))
    if one_file:
        file_zone = file_scale(item, system_zone)
    else:
        file_zone = own or system
    in_file = store_instant(first).astimezone(file_zone)
    shift = (in_file.date() - in_own.date()).days if own and one_file else 0
    rebased = own is not None and one_file and file_zone is not own

    def in_reader(start):
        # Where the reader finds an occurrence the store lists at `start`: in the one
        # file at the first start's time in the file's scale, on its own day moved as
        # the rule's days. An exception names it there.
        if not rebased:
            return store_instant(start)
        day = store_instant(start).astimezone(own).date() + datetime.timedelta(days=shift)
        return in_reader_zone(datetime.datetime.combine(day, in_file.time()), file_zone)

    pattern = item["recurrence"]
    exceptions = pattern.get("exceptions", [])
    replaced = {datetime.datetime.fromisoformat(x["originalDate"]) for x in exceptions}
    excluded = {in_reader(o).astimezone(utc) for o in replaced}
    days = [(d + shift) % 7 for d in range(7) if pattern.get("dayOfWeekMask", 0) >> d & 1]
    # Each occurrence: the store's start (None where the reader's rule has others),
    # the moment the reader has it at, and the store's end.
    if pattern["type"] == 1 and pattern["interval"] > 1 and 0 in days and len(days) > 1:
        # vCalendar 1.0 names no week start; the library counts weeks from Monday (ISO
        # 8601), the store from Sunday, so a Sunday belongs to another week there.
        limits.add("week start")
        rule = dateutil_rrule.rrule(
            dateutil_rrule.WEEKLY, interval=pattern["interval"], wkst=dateutil_rrule.MO,
            byweekday=[(d - 1) % 7 for d in days], dtstart=in_file.replace(tzinfo=None),
            count=None if stored_pattern["noEnd"] else stored_pattern["occurrences"],
            until=WINDOW[1] + datetime.timedelta(days=3) if stored_pattern["noEnd"] else None)
        starts = [(None, in_reader_zone(one, file_zone), None) for one in rule]
    elif rebased:
        # The one file's rule keeps the first start's time in the file's scale: an hour
        # off where the two zones are another distance apart than at the first start.
        moved = []
        for start, end in starts:
            reader = in_reader(start)
            if wall(reader.astimezone(utc), file_zone) != reader.replace(tzinfo=None):
                # The file's time of day is one its zone's clocks skip that day.
                limits.add("gap")
                continue
            off = abs(reader.astimezone(utc) - store_instant(start).astimezone(utc))
            if off:
                # One zone's summer time, no more: anything else stays a difference.
                if off != datetime.timedelta(hours=1):
                    reader = store_instant(start)
                limits.add("hour")
            moved.append((start, reader, end))
        starts = moved
    else:
        starts = [(start, store_instant(start), end) for start, end in starts]

    model = []
    for original, moment, end in starts:
        if original in replaced or (original is None and moment.astimezone(utc) in excluded):
            continue
        model.append((wall(moment, system), wall(moment.astimezone(utc) + duration, system)))
        if item.get("allDay") and end is not None and model[-1][1] != end:
            limits.add("all-day")
    for exception in exceptions:
        if exception["deleted"]:
            continue
        start = datetime.datetime.fromisoformat(exception["start"])
        end = wall(aware(start, system).astimezone(utc) + duration, system)
        if end != datetime.datetime.fromisoformat(exception["end"]):
            limits.add("moved")
        if (start, end) not in model:
            model.append((start, end))
    if whole_day:
        day, zone = whole_day
        kept = [(start, end) for start, end in model
                if aware(start, system).astimezone(zone).date() != day]
        if kept != model:
            limits.add("midnight")
            model = kept
    return model, sorted(limits)


# --- comparison ----------------------------------------------------------------------

def in_window(spans):
    return sorted((s.isoformat(), e.isoformat()) for s, e in spans
                  if WINDOW[0] <= s <= WINDOW[1])


def normalized(listed):
    return sorted((datetime.datetime.fromisoformat(s).isoformat(),
                   datetime.datetime.fromisoformat(e).isoformat()) for s, e in listed)


def check_zone(mirelo, work, system_zone, seed, vcal_expand):
    rng = random.Random(f"{seed}-{system_zone}")
    system = zoneinfo.ZoneInfo(system_zone)
    work.mkdir(parents=True)
    items = [random_series(rng, n, system_zone) for n in range(SERIES)]
    window = ["--from", WINDOW[0].date().isoformat(), "--to", WINDOW[1].date().isoformat()]

    # The occurrences to delete and move are taken from a first store.
    draft = work / "draft.json"
    draft.write_text(json.dumps(stored(items)), encoding="utf-8")
    run(system_zone, mirelo, "add", "--json", str(draft), "--store", str(work / "draft.mirelo"))
    draft_listed = parse_listed(run(system_zone, mirelo, "list", "--occurrences", "--store",
                                    str(work / "draft.mirelo"), *window))
    add_exceptions(rng, items, draft_listed, system_zone)

    series = work / "series.json"
    series.write_text(json.dumps(stored(items), indent=1), encoding="utf-8")
    store = str(work / "series.mirelo")
    run(system_zone, mirelo, "add", "--json", str(series), "--store", store)
    listed = parse_listed(run(system_zone, mirelo, "list", "--occurrences", "--store", store,
                              *window))
    one, each = work / "one", work / "each"
    one.mkdir()
    each.mkdir()
    run(system_zone, mirelo, "export", "--store", store, "--out", str(one))
    run(system_zone, mirelo, "export", "--store", store, "--out", str(each), "--file-per-item")

    kinds = {item["subject"]: TYPE_NAMES[item["recurrence"]["type"]] for item in items}
    tally = collections.defaultdict(lambda: collections.Counter())
    failures = []
    files = [one / "Calendar.ics"] + sorted(each.glob("*.ics"))
    for path in files:
        mode = "one file" if path.parent == one else "per item"
        readers = {"dateutil": dateutil_read(path, system)}
        readers["libical"], errors = libical_read(path, system)
        for error in errors:
            failures.append(f"{system_zone} {path.name}: libical: {error}")
        for reader, expanded in readers.items():
            for subject, spans in expanded.items():
                key = f"{reader}, {mode}"
                tally[kinds[subject]][key + " total"] += 1
                got = in_window(spans)
                want = normalized(listed.get(subject, []))
                if got == want:
                    tally[kinds[subject]][key + " same"] += 1
                    continue
                missing = sorted(set(want) - set(got))[:3]
                extra = sorted(set(got) - set(want))[:3]
                difference = (f"{system_zone} {mode} {reader}: '{subject}' differs: "
                              f"the store lists {len(want)}, the reader {len(got)}; "
                              f"not read {missing}, read but not listed {extra}")
                reason = KNOWN.get((system_zone, subject))
                if reason:
                    print(f"{difference} (known: {reason})")
                else:
                    failures.append(difference)
    in_one_file = dateutil_read(one / "Calendar.ics", system)
    for subject in kinds:
        if subject not in in_one_file:
            failures.append(f"{system_zone}: '{subject}' is not in the one file")
    if vcal_expand:
        # The series as the rule makes them, a little beyond the window: in the one
        # file an occurrence may move into it.
        margin = datetime.timedelta(days=3)
        around = parse_listed(run(system_zone, mirelo, "list", "--occurrences", "--store",
                                  str(work / "draft.mirelo"), "--from",
                                  (WINDOW[0] - margin).date().isoformat(), "--to",
                                  (WINDOW[1] + margin).date().isoformat()))
        failures += check_vcs(mirelo, vcal_expand, work, system_zone, store, items, listed,
                              around, tally)
    print(f"system zone {system_zone}:")
    keys = ["dateutil, one file", "libical, one file", "dateutil, per item", "libical, per item"]
    for kind in TYPE_NAMES.values():
        counts = tally[kind]
        parts = [f"{key} {counts[key + ' same']}/{counts[key + ' total']}" for key in keys]
        if vcal_expand:
            parts += [f"{key} {counts[key + ' same']}+{counts[key + ' known']} known/"
                      f"{counts[key + ' total']} ({counts[key + ' refused']} refused)"
                      for key in ("kcal .vcs, one file", "kcal .vcs, per item")]
        print(f"  {kind:10} " + ", ".join(parts))
    return failures


def export_vcs(system_zone, mirelo, store, out, *mode):
    """The vCalendar 1.0 export, which fails (status 1) when it refuses a series."""
    out.mkdir()
    result = subprocess.run([mirelo, "export", "--store", store, "--out", str(out), "--format",
                             "vcs", *mode], capture_output=True, text=True,
                            env=dict(os.environ, TZ=system_zone))
    numbers = dict(part.split(" ") for part in result.stdout.splitlines()[0].split(", "))
    return result.returncode, {k: int(v) for k, v in numbers.items()}


def check_vcs(mirelo, vcal_expand, work, system_zone, store, items, listed, draft_listed, tally):
    system = zoneinfo.ZoneInfo(system_zone)
    failures = []
    by_subject = {item["subject"]: item for item in items}
    kept = json.loads(run(system_zone, mirelo, "list", "--json", "--store", store))
    patterns = {item["subject"]: item["recurrence"] for item in kept}
    # A series' start is its first occurrence, which may lie beyond the window.
    firsts = {item["subject"]: item["start"] for item in kept}
    for mode, one_file in (("one file", True), ("per item", False)):
        out = work / ("vcs-one" if one_file else "vcs-each")
        status, numbers = export_vcs(system_zone, mirelo, store, out,
                                     "--one-file" if one_file else "--file-per-item")
        key = f"kcal .vcs, {mode}"
        refused = {}
        for item in items:
            draft = draft_listed.get(item["subject"], [])
            first = draft[0][0] if draft else firsts[item["subject"]]
            reason = vcs_refusal(item, patterns[item["subject"]], first, system_zone, one_file)
            if reason:
                refused[item["subject"]] = reason
                tally[TYPE_NAMES[item["recurrence"]["type"]]][key + " refused"] += 1
        if numbers["failed"] != len(refused) or status != (1 if refused else 0):
            failures.append(f"{system_zone} {mode} .vcs: the export failed {numbers['failed']} "
                            f"items (status {status}), {len(refused)} expected")
        paths = sorted(out.glob("*.vcs"))
        if one_file:
            files = [(system_zone, path) for path in paths]
        else:
            # An item's own file keeps its own zone; all-day series keep the system's.
            # Files are named after their start and subject.
            items_of = {path: by_subject[path.stem.split("_", 1)[1]] for path in paths}
            files = [(system_zone if items_of[path].get("allDay")
                      else items_of[path].get("_zone", system_zone), path) for path in paths]
        expanded, notes = kcal_read(vcal_expand, system_zone, files)
        print(f"{system_zone} {mode} .vcs: {'; '.join(notes)}")
        read, whole_days = {}, {}
        for zone, path in files:
            for subject, spans in expanded[str(path)].items():
                read[subject] = spans
                whole_days[subject] = midnight_exdate(path, subject, zone)
                day = zone_lines_differ(path, zone, {datetime.date.fromisoformat(s[:10])
                                                     for s, _e in listed.get(subject, [])})
                if day:
                    failures.append(f"{system_zone} {mode} .vcs: the TZ and DAYLIGHT lines of "
                                    f"{path.name} are not {zone} on {day}")
        for subject in sorted(set(by_subject) - set(refused) - set(read)):
            failures.append(f"{system_zone} {mode} .vcs: '{subject}' is not in the files")
        for subject in sorted(set(refused) & set(read)):
            failures.append(f"{system_zone} {mode} .vcs: '{subject}' is written, though "
                            f"{refused[subject]} cannot be")
        for subject, spans in sorted(read.items()):
            if subject in refused:
                continue
            item = by_subject[subject]
            kind = TYPE_NAMES[item["recurrence"]["type"]]
            tally[kind][key + " total"] += 1
            got = in_window(spans)
            want = normalized(listed.get(subject, []))
            if got == want:
                tally[kind][key + " same"] += 1
                continue
            model, limits = vcs_model(item, patterns[subject], draft_listed.get(subject, []),
                                      system_zone, one_file, whole_days[subject])
            expected = in_window(model) if model is not None else None
            if ("gap" in limits and not patterns[subject]["noEnd"] and len(got) > 0 and
                    got[:-1] == expected and (not expected or got[-1] > expected[-1])):
                # The library does not count the occurrence it dropped and adds one.
                expected = got
            if limits and model is not None and got == expected:
                tally[kind][key + " known"] += 1
                print(f"{system_zone} {mode} .vcs: '{subject}' differs (known: "
                      f"{'; '.join(VCS_KNOWN[limit] for limit in limits)})")
                continue
            missing = sorted(set(want) - set(got))[:3]
            extra = sorted(set(got) - set(want))[:3]
            failures.append(f"{system_zone} {mode} .vcs: '{subject}' differs: the store lists "
                            f"{len(want)}, the reader {len(got)}; not read {missing}, read but "
                            f"not listed {extra}")
    return failures


def main():
    args = sys.argv[1:]
    vcal_expand = None
    if "--vcal-expand" in args:
        at = args.index("--vcal-expand")
        vcal_expand = args[at + 1]
        del args[at:at + 2]
    else:
        print("vcal_expand was not built (no KF5CalendarCore): vCalendar 1.0 is not checked")
    mirelo, work = args[0], pathlib.Path(args[1])
    seed = int(args[2]) if len(args) > 2 else 12
    shutil.rmtree(work, ignore_errors=True)
    failures = []
    for zone in SYSTEM_ZONES:
        failures += check_zone(mirelo, work / zone.replace("/", "_"), zone, seed, vcal_expand)
    for failure in failures:
        print(failure)
    print(f"{len(failures)} differences")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
