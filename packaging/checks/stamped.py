"""Every entry of a tarball or zip has the packages' one time (a zip's to the
two seconds of its DOS times, in UTC).

Usage: stamped.py PACKAGE EPOCH
"""
import sys
import tarfile
import time
import zipfile

path, epoch = sys.argv[1], int(sys.argv[2])
if path.endswith(".zip"):
    want = time.gmtime(epoch)[:5] + (time.gmtime(epoch)[5] // 2 * 2,)
    with zipfile.ZipFile(path) as archive:
        times = {info.date_time for info in archive.infolist()}
else:
    want = epoch
    with tarfile.open(path) as archive:
        times = {member.mtime for member in archive}
if times != {want}:
    sys.exit(f"{path}: entries of {sorted(times)}, not {want}")
