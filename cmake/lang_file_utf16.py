#!/usr/bin/env python3
"""Writes a language file as the programs read it.

    lang_file_utf16.py SOURCE OUTPUT

The sources are UTF-8, for people and diffs; Windows' private-profile reader reads
every character only from UTF-16 with a byte-order mark. Lines end with CR LF.
"""
import sys


def main(source, output):
    with open(source, encoding="utf-8") as text:
        lines = text.read().splitlines()
    data = "\r\n".join(lines) + "\r\n"
    with open(output, "wb") as out:
        out.write(b"\xff\xfe" + data.encode("utf-16-le"))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
