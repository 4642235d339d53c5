"""Exports a calendar with the mirelo tool and reads every file written
with an independent iCalendar parser (Debian's python3-icalendar).

Usage: parse_exported.py MIRELO SAMPLE_JSON WORK_DIR
"""
import os
import pathlib
import shutil
import subprocess
import sys

from icalendar import Calendar


def run(*args):
    result = subprocess.run(args, capture_output=True, text=True,
                            env=dict(os.environ, TZ="Europe/Berlin"))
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
    for problem in problems:
        print(f"{path.name}: {problem}")
    return events, not problems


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

    events, ok = check(one / "Calendar.ics")
    if f"exported {len(events)}," not in summary:
        print(f"the file holds {len(events)} events, the tool said: {summary}")
        ok = False
    # Categories are separate values, not one text with escaped commas.
    fair = [e for e in events if str(e.get("SUMMARY")) == "Trade fair Hannover"]
    if not fair or [str(c) for c in fair[0]["CATEGORIES"].cats] != ["Business", "Travel"]:
        print("the categories of the trade fair are not Business and Travel")
        ok = False
    files = sorted(each.glob("*.ics"))
    if len(files) != len(events):
        print(f"{len(files)} item files for {len(events)} events")
        ok = False
    for path in files:
        item_events, item_ok = check(path)
        ok = ok and item_ok and len(item_events) == 1
    print(f"{len(events)} events in one file, {len(files)} item files parsed")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
