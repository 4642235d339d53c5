"""Interoperability of the import's series: every recurring event of the corpus of
other projects' calendar files whose rule an Outlook pattern can hold is imported
(`mirelo import`), and its occurrences over two years from its start
(`mirelo list --occurrences`) are compared with those python-icalendar and
python-dateutil expand from the same file, EXDATE, RDATE and overrides (events with
the series' UID and a RECURRENCE-ID) included.

Differences that are understood are listed in EXPECTED with their reason; they are
printed and do not fail. Any other difference fails the test.

Usage: corpus_occurrences.py MIRELO WORK_DIR CORPUS_DIR
"""
import collections
import datetime
import json
import os
import pathlib
import shutil
import subprocess
import sys
import zoneinfo

from dateutil import rrule as dateutil_rrule
from icalendar import Calendar

SYSTEM_ZONE = "Europe/Berlin"  # a zone with summer time, so that conversions show
SPAN = datetime.timedelta(days=730)

# (file, subject) -> why the store's occurrences differ from the independent expansion.
EXPECTED = {
    ("icalendar-calendars/issue_165_missing_event.ics", "Sprint 25 Daily Standup"):
        "BYDAY=MO, TU, WE, TH, FR has spaces after its commas; the reference expands no "
        "occurrence from it, the import reads the five weekdays",
    ("icalendar-calendars/rfc_7265_appendix_example_2_ical.ics", "Event #2"):
        "an RDATE period without an EXDATE adds a second meeting on a day of the rule; an "
        "Outlook series has no added occurrences (logged: EXDATE.Count < RDATE.Count)",
    ("icaljs-samples/recur_instances_finite.ics", "Crazy Event Thingy!"):
        "two RDATE values without an EXDATE add occurrences, which an Outlook series cannot "
        "hold (logged: EXDATE.Count < RDATE.Count)",
    ("icaljs-samples/recur_instances.ics", "Crazy Event Thingy!"):
        "five RDATE values and three EXDATE values: the added dates without an EXDATE "
        "cannot be held by an Outlook series (logged), and so neither can the override of "
        "one of them (logged: no occurrence at that date); the EXDATE before an added date "
        "becomes a move to it",
    ("icaljs-samples/multiple_rrules.ics", "sahaja <> frashed"):
        "two RRULEs, weekly and every Sunday of the month; an Outlook pattern holds one "
        "rule, and the second, which is read, is logged as not supported",
}


def run(*args, check=True):
    result = subprocess.run(args, capture_output=True, text=True,
                            env=dict(os.environ, TZ=SYSTEM_ZONE))
    if check and result.returncode not in (0, 1):
        sys.exit(f"{' '.join(args)} failed ({result.returncode}): {result.stderr}")
    return result.stdout


def local(value, system):
    """A start or end as the store lists it: the system's local wall clock; floating
    times are read in the default zone, the system's; a date is midnight."""
    if isinstance(value, datetime.datetime):
        if value.tzinfo is not None:
            value = value.astimezone(system).replace(tzinfo=None)
        return value.replace(microsecond=0)
    return datetime.datetime.combine(value, datetime.time())


def as_list(prop):
    if prop is None:
        return []
    return prop if isinstance(prop, list) else [prop]


def date_values(component, name):
    values = []
    for prop in as_list(component.get(name)):
        for item in prop.dts:
            value = item.dt
            if isinstance(value, tuple):  # a period: its start
                value = value[0]
            values.append(value)
    return values


def duration_of(event):
    start = event.decoded("DTSTART")
    if "DTEND" in event:
        return event.decoded("DTEND") - start
    if "DURATION" in event:
        return event.decoded("DURATION")
    if isinstance(start, datetime.datetime):
        return datetime.timedelta(minutes=30)  # a new Outlook item's length
    return datetime.timedelta(days=1)


def wall_clock(value, zone):
    """A value of the file as a naive wall-clock time of `zone` (None: floating), or a
    date as it stands."""
    if not isinstance(value, datetime.datetime):
        return value
    if value.tzinfo is not None and zone is not None:
        value = value.astimezone(zone)
        if hasattr(zone, "normalize"):
            value = zone.normalize(value)
    return value.replace(tzinfo=None)


def in_zone(naive, zone):
    """A wall-clock time of `zone` as the moment it names. python-icalendar gives
    pytz zones, whose offset must be looked up for each date, never copied."""
    if zone is None:
        return naive
    if hasattr(zone, "localize"):
        return zone.localize(naive)
    return naive.replace(tzinfo=zone)


def as_datetime(value):
    if isinstance(value, datetime.datetime):
        return value
    return datetime.datetime.combine(value, datetime.time())


def expand(series, overrides, system):
    """(start, end) of each occurrence, in the system's local time, from the series'
    start for two years. The rule runs on the wall clock of the series' zone, as the
    RFC has it across changes of summer time."""
    start = series.decoded("DTSTART")
    zone = start.tzinfo if isinstance(start, datetime.datetime) else None
    duration = duration_of(series)
    dtstart = as_datetime(wall_clock(start, zone))
    rules = dateutil_rrule.rruleset()
    for rule in as_list(series.get("RRULE")):
        rule = rule.copy()
        if "UNTIL" in rule:
            rule["UNTIL"] = [as_datetime(wall_clock(u, zone)) for u in rule["UNTIL"]]
        rules.rrule(dateutil_rrule.rrulestr(rule.to_ical().decode(), dtstart=dtstart))
    for value in date_values(series, "RDATE"):
        rules.rdate(as_datetime(wall_clock(value, zone)))
    for value in date_values(series, "EXDATE"):
        rules.exdate(as_datetime(wall_clock(value, zone)))
    until = dtstart + SPAN
    occurrences = {}
    for at in rules.between(dtstart, until, inc=True):
        moment = in_zone(at, zone)
        occurrences[local(moment, system)] = (local(moment, system),
                                              local(moment + duration, system))
    for override in overrides:
        original = local(override.decoded("RECURRENCE-ID"), system)
        if original not in occurrences:
            continue
        if str(override.get("STATUS", "")).upper() == "CANCELLED":
            del occurrences[original]
            continue
        new_start = override.decoded("DTSTART")
        occurrences[original] = (local(new_start, system),
                                 local(new_start + duration_of(override), system))
    window = (local(in_zone(dtstart, zone), system), local(in_zone(until, zone), system))
    return sorted(occurrences.values()), window


def listed_occurrences(text):
    found = collections.defaultdict(list)
    for line in text.splitlines():
        start, end, subject = line.split("  ", 2)
        found[subject].append((datetime.datetime.fromisoformat(start),
                               datetime.datetime.fromisoformat(end)))
    return found


def expressible(dry_run):
    """The UIDs and subjects of the series whose rule the import turns into a pattern."""
    series = set()
    for line in dry_run.splitlines():
        event = json.loads(line)
        if event["RecurrenceRule"]["RecurrenceType"] >= 0 and not event["RecurrenceId"]:
            series.add((event["Uid"], event["Summary"] or ""))
    return series


def compare_file(mirelo, work, path, corpus, system):
    name = str(path.relative_to(corpus))
    try:
        calendar = Calendar.from_ical(path.read_bytes())
    except Exception as error:  # a file broken on purpose: the import's own tests read it
        return [], [f"{name}: python-icalendar cannot read it ({error})"]
    events = [c for c in calendar.walk("VEVENT")]
    series_uids = expressible(run(mirelo, "import", "--dry-run", str(path)))
    if not series_uids:
        return [], []
    store = work / (name.replace("/", "_") + ".mirelo")
    run(mirelo, "import", "--store", str(store), str(path))
    failures, notes = [], []
    by_subject = collections.defaultdict(list)
    for event in events:
        if "RRULE" in event and "RECURRENCE-ID" not in event:
            key = (str(event.get("UID", "")), str(event.get("SUMMARY", "")))
            if key in series_uids:
                by_subject[key[1]].append(event)
    for subject, series_list in sorted(by_subject.items()):
        expected, windows = [], []
        try:
            for series in series_list:
                uid = str(series.get("UID", ""))
                overrides = [e for e in events if "RECURRENCE-ID" in e and
                             str(e.get("UID", "")) == uid]
                occurrences, window = expand(series, overrides, system)
                expected += occurrences
                windows.append(window)
        except Exception as error:
            notes.append(f"{name}: '{subject}': dateutil cannot expand it ({error})")
            continue
        first = min(w[0] for w in windows)
        last = max(w[1] for w in windows)
        listed = listed_occurrences(run(
            mirelo, "list", "--occurrences", "--store", str(store), "--from",
            first.isoformat(timespec="minutes"), "--to", last.isoformat(timespec="minutes")))
        got = sorted(o for o in listed.get(subject, [])
                     if any(w[0] <= o[0] < w[1] for w in windows))
        expected = sorted(o for o in expected if any(w[0] <= o[0] < w[1] for w in windows))
        if got == expected:
            continue
        missing = [o for o in expected if o not in got][:3]
        extra = [o for o in got if o not in expected][:3]
        detail = (f"{name}: '{subject}': {len(got)} occurrences, expected {len(expected)}; "
                  f"missing {[(str(a), str(b)) for a, b in missing]}, "
                  f"extra {[(str(a), str(b)) for a, b in extra]}")
        reason = EXPECTED.get((name, subject))
        (notes if reason else failures).append(detail + (f" -- expected: {reason}"
                                                          if reason else ""))
    return failures, notes


def main():
    mirelo, work, corpus = sys.argv[1], pathlib.Path(sys.argv[2]), pathlib.Path(sys.argv[3])
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    system = zoneinfo.ZoneInfo(SYSTEM_ZONE)
    failures, notes = [], []
    for path in sorted(corpus.rglob("*.ics")):
        found, noted = compare_file(mirelo, work, path, corpus, system)
        failures += found
        notes += noted
    for note in notes:
        print("note:", note)
    for failure in failures:
        print("DIFFERS:", failure)
    if failures:
        sys.exit(f"{len(failures)} series differ from python-icalendar's expansion")
    print("every series compared agrees or differs as expected")


if __name__ == "__main__":
    main()
