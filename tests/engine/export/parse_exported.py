"""Exports a calendar with the mirelo tool, reads every file written with an
independent iCalendar parser (Debian's python3-icalendar) and expands each series
there (python3-dateutil's rrule) to the occurrences the store lists.

Usage: parse_exported.py MIRELO SAMPLE_JSON WORK_DIR
"""
import datetime
import os
import pathlib
import shutil
import subprocess
import sys
import zoneinfo

import gi
from dateutil.rrule import rrulestr
from icalendar import Calendar

gi.require_version("ICalGLib", "3.0")
from gi.repository import ICalGLib  # noqa: E402

SYSTEM_ZONE = "Europe/Berlin"
# Two years in which every series of the sample has occurrences, moved and deleted
# ones among them.
WINDOW = (datetime.datetime(2010, 1, 1), datetime.datetime(2011, 12, 31, 23, 59))


def run(*args):
    result = subprocess.run(args, capture_output=True, text=True,
                            env=dict(os.environ, TZ=SYSTEM_ZONE))
    if result.returncode != 0:
        sys.exit(f"{' '.join(args)} failed ({result.returncode}): {result.stderr}")
    return result.stdout


def check(path):
    calendar = Calendar.from_ical(path.read_bytes())
    problems = []
    events = []
    for component in calendar.walk():
        if component.errors:
            problems.append(f"{component.name}: {component.errors}")
        if component.name != "VEVENT":
            continue
        events.append(component)
        for name in ("UID", "DTSTAMP", "DTSTART", "DTEND", "SUMMARY"):
            if name not in component:
                problems.append(f"VEVENT without {name}")
        component.decoded("DTSTART")
        component.decoded("DTEND")
    # libical marks what it cannot take with X-LIC-ERROR properties.
    parsed = ICalGLib.Component.new_from_string(path.read_text(encoding="utf-8"))
    problems += [line for line in parsed.as_ical_string().splitlines()
                 if line.startswith("X-LIC-ERROR")]
    for problem in problems:
        print(f"{path.name}: {problem}")
    return events, not problems


def wall_clock(value):
    """A DATE or DATE-TIME value as a naive time in its own zone, and that zone."""
    if not isinstance(value, datetime.datetime):
        return datetime.datetime(value.year, value.month, value.day), None
    return value.replace(tzinfo=None), value.tzinfo


def values(component, name):
    found = component.get(name)
    if found is None:
        return []
    lists = found if isinstance(found, list) else [found]
    return [wall_clock(item.dt)[0] for one in lists for item in one.dts]


def occurrences(event, overrides):
    """The series' starts as system-local times, the way `mirelo list` shows them;
    `overrides` are the events of its moved occurrences."""
    start, zone = wall_clock(event.decoded("DTSTART"))
    rule = rrulestr(event["RRULE"].to_ical().decode(), dtstart=start)
    margin = datetime.timedelta(days=2)
    starts = set(rule.between(WINDOW[0] - margin, WINDOW[1] + margin, inc=True))
    starts |= set(values(event, "RDATE"))
    starts -= set(values(event, "EXDATE"))
    starts -= {wall_clock(o.decoded("RECURRENCE-ID"))[0] for o in overrides}
    system = zoneinfo.ZoneInfo(SYSTEM_ZONE)
    local = []
    moved = [wall_clock(o.decoded("DTSTART")) for o in overrides]
    for naive, own in [(s, zone) for s in starts] + moved:
        if own is not None:
            aware = own.localize(naive) if hasattr(own, "localize") else naive.replace(tzinfo=own)
            naive = aware.astimezone(system).replace(tzinfo=None)
        if WINDOW[0] <= naive <= WINDOW[1]:
            local.append(naive.isoformat())
    return sorted(local)


def listed_occurrences(mirelo, store):
    text = run(mirelo, "list", "--occurrences", "--store", store,
               "--from", WINDOW[0].date().isoformat(), "--to", WINDOW[1].date().isoformat())
    found = {}
    for line in text.splitlines():
        start, _end, subject = line.split("  ", 2)
        found.setdefault(subject, []).append(start)
    return found


def compare_series(events, listed, where):
    ok = True
    series = [e for e in events if "RRULE" in e]
    for event in series:
        subject = str(event["SUMMARY"])
        overrides = [e for e in events
                     if "RECURRENCE-ID" in e and str(e["UID"]) == str(event["UID"])]
        expanded = occurrences(event, overrides)
        expected = sorted(listed.get(subject, []))
        if expanded != expected:
            print(f"{where}: '{subject}' expands to {expanded}, the store lists {expected}")
            ok = False
    return series, ok


def main():
    mirelo, sample, work = sys.argv[1], sys.argv[2], pathlib.Path(sys.argv[3])
    shutil.rmtree(work, ignore_errors=True)
    one, each = work / "one", work / "each"
    one.mkdir(parents=True)
    each.mkdir()
    store = str(work / "sample.mirelo")
    run(mirelo, "add", "--json", sample, "--store", store)
    summary = run(mirelo, "export", "--store", store, "--out", str(one))
    run(mirelo, "export", "--store", store, "--out", str(each), "--file-per-item")
    listed = listed_occurrences(mirelo, store)

    events, ok = check(one / "Calendar.ics")
    items = [e for e in events if "RECURRENCE-ID" not in e]
    if f"exported {len(items)}," not in summary or "failed 0," not in summary:
        print(f"the file holds {len(items)} items, the tool said: {summary}")
        ok = False
    # Categories are separate values, not one text with escaped commas.
    fair = [e for e in events if str(e.get("SUMMARY")) == "Trade fair Hannover"]
    if not fair or [str(c) for c in fair[0]["CATEGORIES"].cats] != ["Business", "Travel"]:
        print("the categories of the trade fair are not Business and Travel")
        ok = False
    series, same = compare_series(events, listed, "Calendar.ics")
    ok = ok and same
    if not any("EXDATE" in e for e in series) or not any("RECURRENCE-ID" in e for e in events):
        print("no series with deleted and moved occurrences was exported")
        ok = False
    files = sorted(each.glob("*.ics"))
    if len(files) != len(items):
        print(f"{len(files)} item files for {len(items)} items")
        ok = False
    for path in files:
        item_events, item_ok = check(path)
        _, same = compare_series(item_events, listed, path.name)
        masters = [e for e in item_events if "RECURRENCE-ID" not in e]
        ok = ok and item_ok and same and len(masters) == 1
    print(f"{len(items)} items in one file ({len(series)} series), {len(files)} item files parsed")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
