"""Exports series with deleted, moved and changed occurrences with the mirelo tool
and reads the iCalendar file in an independent parser (Debian's python3-icalendar,
with python3-dateutil for the rules): every occurrence must come out where the store
lists it, with the subject, location, description, alarm and transparency that the
store gives that occurrence.

With --vcal-expand, the vCalendar 1.0 file goes to KDE's calendar library as well
(vcal_expand.cpp): 1.0 has no events of occurrences, but every occurrence must still
start where the store lists it.

Usage: changed_occurrences.py MIRELO ITEMS_JSON WORK_DIR [--vcal-expand PROGRAM]
"""
import datetime
import json
import pathlib
import shutil
import subprocess
import sys
import zoneinfo

import parse_exported as exported


def local(value):
    """A DTSTART or RECURRENCE-ID as the system-local time `mirelo list` shows."""
    naive, own = exported.wall_clock(value)
    if own is not None:
        aware = own.localize(naive) if hasattr(own, "localize") else naive.replace(tzinfo=own)
        naive = aware.astimezone(zoneinfo.ZoneInfo(exported.SYSTEM_ZONE)).replace(tzinfo=None)
    return naive.isoformat()


def fields_in_file(event):
    alarms = [c for c in event.subcomponents if c.name == "VALARM"]
    minutes = None
    if alarms:
        minutes = int(-alarms[0].decoded("TRIGGER") / datetime.timedelta(minutes=1))
    return {"subject": str(event.get("SUMMARY", "")), "location": str(event.get("LOCATION", "")),
            "body": str(event.get("DESCRIPTION", "")), "reminderMinutes": minutes,
            "transparent": str(event.get("TRANSP")) == "TRANSPARENT"}


def fields_in_store(item, exception=None):
    merged = dict(item)
    merged.update(exception or {})
    return {"subject": merged["subject"], "location": merged["location"], "body": merged["body"],
            "reminderMinutes": merged["reminderMinutes"],
            "transparent": merged["busyStatus"] == 0}


def vcs_starts(mirelo, store, work, program):
    """The starts of every series of the 1.0 export as KDE's library reads them."""
    out = work / "vcs"
    out.mkdir()
    exported.run(mirelo, "export", "--store", store, "--out", str(out), "--format", "vcs")
    margin = datetime.timedelta(days=3)
    result = subprocess.run(
        [program, exported.SYSTEM_ZONE, (exported.WINDOW[0] - margin).date().isoformat(),
         (exported.WINDOW[1] + margin).date().isoformat(), exported.SYSTEM_ZONE,
         str(out / "Calendar.vcs")], capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit(f"vcal_expand failed ({result.returncode}): {result.stderr}")
    starts = []
    for line in result.stdout.splitlines():
        starts += [start for start, _end in json.loads(line)["occurrences"]]
    return sorted(datetime.datetime.fromisoformat(s).isoformat() for s in starts)


def main():
    mirelo, items, work = sys.argv[1], sys.argv[2], pathlib.Path(sys.argv[3])
    vcal_expand = sys.argv[5] if len(sys.argv) > 5 and sys.argv[4] == "--vcal-expand" else None
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    store = str(work / "changed.mirelo")
    exported.run(mirelo, "add", "--json", items, "--store", store)
    exported.run(mirelo, "export", "--store", store, "--out", str(work))
    listing = json.loads(exported.run(mirelo, "list", "--json", "--store", store))
    listed = exported.run(mirelo, "list", "--occurrences", "--store", store, "--from",
                          exported.WINDOW[0].date().isoformat(), "--to",
                          exported.WINDOW[1].date().isoformat())
    events, ok = exported.check(work / "Calendar.ics")

    expanded = []
    changed = 0
    for item in listing:
        if "recurrence" not in item:
            continue
        series = [e for e in events if "RRULE" in e and str(e["SUMMARY"]) == item["subject"]]
        if len(series) != 1:
            print(f"'{item['subject']}': {len(series)} series in the file")
            ok = False
            continue
        uid = str(series[0]["UID"])
        overrides = {local(e.decoded("DTSTART")): e for e in events
                     if "RECURRENCE-ID" in e and str(e["UID"]) == uid}
        kept = [e for e in item["recurrence"]["exceptions"] if not e["deleted"]]
        changed += len(kept)
        if len(overrides) != len(kept):
            print(f"'{item['subject']}': {len(overrides)} overriding events "
                  f"for {len(kept)} changed occurrences")
            ok = False
        own = {e["start"]: e for e in kept}
        for start in exported.occurrences(series[0], list(overrides.values())):
            event = overrides.get(start, series[0])
            in_file = fields_in_file(event)
            in_store = fields_in_store(item, own.get(start))
            if in_file != in_store:
                print(f"'{item['subject']}' at {start}: the file says {in_file}, "
                      f"the store {in_store}")
                ok = False
            expanded.append(f"{start}  {in_file['subject']}")
    stored = sorted(f"{start}  {subject}" for start, _end, subject
                    in (line.split("  ", 2) for line in listed.splitlines()))
    if sorted(expanded) != stored:
        print(f"the file expands to {sorted(expanded)}, the store lists {stored}")
        ok = False
    if vcal_expand:
        read = vcs_starts(mirelo, store, work, vcal_expand)
        listed_starts = sorted(line.split("  ", 1)[0] for line in listed.splitlines())
        if read != listed_starts:
            print(f"the 1.0 file reads as {read}, the store lists {listed_starts}")
            ok = False
    else:
        print("vcal_expand not given: the vCalendar 1.0 file is not read")
    if changed == 0:
        print("no changed occurrence was exported")
        ok = False
    print(f"{len(expanded)} occurrences, {changed} of them changed, compared")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
