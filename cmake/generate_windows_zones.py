#!/usr/bin/env python3
"""Writes the C++ tables that tie Windows zone keys to IANA zone names.

    generate_windows_zones.py WINDOWS_ZONES_XML BCP47_TIMEZONE_XML OUTPUT_CPP

Both inputs are Unicode CLDR files (Debian: unicode-cldr-core). windowsZones.xml
gives each Windows key its territory "001" zone, the zones of every territory, and
(in the comment before each key's lines) the key's display name. bcp47/timezone.xml
gives the other names each zone goes by, so that an old or new spelling of a zone
("Asia/Calcutta", "Asia/Kolkata", "US/Eastern") finds the same key.
"""
import re
import sys
import xml.etree.ElementTree as ElementTree


def read_windows_zones(path):
    """[(key, zone of 001, display)], {zone: key}, from windowsZones.xml."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    # ElementTree drops comments, and the display names live in them; the file is
    # one mapZone element or comment a line, so a line's pattern reads it whole.
    keys, by_zone, displays = [], {}, {}
    display = None
    for line in text.splitlines():
        comment = re.match(r"\s*<!--\s*(\(UTC.*?\).*?)\s*-->\s*$", line)
        if comment:
            display = comment.group(1)
            continue
        element = re.match(r"\s*<mapZone\s+(.*?)/>\s*$", line)
        if not element:
            continue
        attributes = dict(re.findall(r'(\w+)="([^"]*)"', element.group(1)))
        key, territory, zones = attributes["other"], attributes["territory"], attributes["type"]
        if territory == "001":
            if key in displays:
                sys.exit(f"{path}: {key} has two zones for territory 001")
            keys.append(key)
            displays[key] = (zones, display or "")
        for zone in zones.split():
            # A zone is listed once per territory; should it ever appear under two
            # keys, the first (the file is ordered by offset) stays.
            by_zone.setdefault(zone, key)
    if not keys:
        sys.exit(f"{path}: no mapZone of territory 001")
    return [(key, *displays[key]) for key in keys], by_zone


def read_aliases(path):
    """Each zone's group of names, from the alias lists of bcp47/timezone.xml."""
    groups = []
    for element in ElementTree.parse(path).iter("type"):
        names = element.get("alias", "").split()
        if names:
            groups.append(names)
    return groups


def literal(text):
    if not text.isascii() or any(c in text for c in '"\\?') or not text.isprintable():
        sys.exit(f"unexpected characters in {text!r}")
    return '"' + text + '"'


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    windows_zones, bcp47, output = sys.argv[1:]
    keys, by_zone = read_windows_zones(windows_zones)
    for names in read_aliases(bcp47):
        known = [by_zone[name] for name in names if name in by_zone]
        if known:
            for name in names:
                by_zone.setdefault(name, known[0])

    lines = [
        "// Generated from Unicode CLDR's windowsZones.xml and bcp47/timezone.xml by",
        "// cmake/generate_windows_zones.py; changes here are lost at the next build.",
        '#include "engine/core/windows_zone_names.h"',
        "",
        "namespace mirelo {",
        "namespace {",
        "",
        "constexpr WindowsZoneName kWindowsZones[] = {",
    ]
    for key, zone, display in keys:
        lines.append(f"    {{{literal(key)}, {literal(zone)}, {literal(display)}}},")
    lines += ["};", "", "constexpr IanaZoneName kIanaZones[] = {"]
    for zone in sorted(by_zone):
        lines.append(f"    {{{literal(zone)}, {literal(by_zone[zone])}}},")
    lines += [
        "};",
        "",
        "}  // namespace",
        "",
        "std::span<const WindowsZoneName> WindowsZoneNames() { return kWindowsZones; }",
        "std::span<const IanaZoneName> IanaZoneNames() { return kIanaZones; }",
        "",
        "}  // namespace mirelo",
        "",
    ]
    with open(output, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))


if __name__ == "__main__":
    main()
