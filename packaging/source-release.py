#!/usr/bin/env python3
"""Makes the source release: exactly the files that git tracks, as they
stand in the work tree, under tombnoveles-VERSION/ in one tarball.

Usage: SOURCE_DATE_EPOCH=SECONDS source-release.py SOURCE_TREE FOLDER VERSION

Writes FOLDER/tombnoveles-VERSION.tar.gz and FOLDER/SHA256SUMS. The tarball
is the same to the byte in every build of the same files, as the packages
are (packaging/reproducible.py): entries in order of name, every folder once,
the time SOURCE_DATE_EPOCH, owner root, mode 0755 for folders and for files
that git marks executable, 0644 for the rest, and a gzip header without a
time. Building from it needs no git.
"""
import hashlib
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from reproducible import entries_with_folders, write_tar_gz  # noqa: E402


def tracked(tree):
    """(name, mode) of every file that git tracks in `tree`."""
    listing = subprocess.run(["git", "-C", tree, "ls-files", "-s", "-z"], check=True,
                             capture_output=True).stdout.decode("utf-8")
    for entry in filter(None, listing.split("\0")):
        info, name = entry.split("\t", 1)
        mode = info.split()[0]
        if mode not in ("100644", "100755"):
            raise SystemExit(f"{name}: git tracks it as {mode}, which is not a plain file")
        yield name, 0o755 if mode == "100755" else 0o644


def main():
    tree, folder, version = sys.argv[1:4]
    top = f"tombnoveles-{version}"
    entries = {}
    for name, mode in tracked(tree):
        with open(os.path.join(tree, name), "rb") as f:
            entries[f"{top}/{name}"] = (False, mode, f.read())
    os.makedirs(folder, exist_ok=True)
    tarball = os.path.join(folder, f"{top}.tar.gz")
    write_tar_gz(tarball, entries_with_folders(entries))
    with open(tarball, "rb") as f:
        digest = hashlib.sha256(f.read()).hexdigest()
    with open(os.path.join(folder, "SHA256SUMS"), "w", encoding="ascii", newline="\n") as out:
        out.write(f"{digest}  {top}.tar.gz\n")
    print(f"source-release.py: {tarball}")


if __name__ == "__main__":
    main()
