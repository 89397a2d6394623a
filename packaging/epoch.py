#!/usr/bin/env python3
"""The one time that every package's time stamps take, as reproducible
builds define it: SOURCE_DATE_EPOCH where it is set, else the date of the
newest entry in packaging/changelog, as Debian takes it. Read where
packages are made or checked, and for the manual pages' date.

The changelog's date is what `dpkg-parsechangelog -STimestamp` gives,
where Debian's tools are there (dpkg-dev); elsewhere (a source release
built on another system) this reads the newest entry's trailer line itself.

Usage: epoch.py   (prints it, in seconds since 1970)
"""
import email.utils
import os
import re
import shutil
import subprocess

CHANGELOG = os.path.join(os.path.dirname(os.path.abspath(__file__)), "changelog")


def changelog_date():
    parse = shutil.which("dpkg-parsechangelog")
    if parse:
        return int(subprocess.run([parse, "-l", CHANGELOG, "-STimestamp"], check=True,
                                  capture_output=True, text=True).stdout)
    # The first trailer line: " -- NAME <ADDRESS>  Tue, 22 Dec 2026 12:00:00 +0000"
    with open(CHANGELOG, encoding="utf-8") as changelog:
        for line in changelog:
            trailer = re.match(r" -- .*>  (.+)$", line.rstrip("\n"))
            if trailer:
                return int(email.utils.parsedate_to_datetime(trailer.group(1)).timestamp())
    raise SystemExit(f"{CHANGELOG}: no date in its newest entry's trailer line")


def source_date_epoch():
    given = os.environ.get("SOURCE_DATE_EPOCH")
    if given is not None:
        if not given.isdigit():
            raise SystemExit(f"SOURCE_DATE_EPOCH is not a number of seconds: {given}")
        return int(given)
    return changelog_date()


if __name__ == "__main__":
    print(source_date_epoch())
