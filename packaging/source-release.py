#!/usr/bin/env python3
"""Makes the source release: exactly the files of the commit that is checked
out (HEAD), as git holds them, and .tarball-version, which holds VERSION
(packaging/version.cmake reads it where there is no git), under
tombnoveles-VERSION/ in one tarball. Where the work tree differs from that
commit, it names the files that differ and makes nothing: a release of HEAD
would not be what was checked.

Usage: source-release.py SOURCE_TREE FOLDER VERSION

Writes FOLDER/tombnoveles-VERSION.tar.gz and FOLDER/SHA256SUMS. The tarball
is the same to the byte in every build of the same files, as the packages
are (packaging/reproducible.py): entries in order of name, every folder once,
the packages' one time (epoch.py), owner root, mode 0755 for folders and for files
that git marks executable, 0644 for the rest, and a gzip header without a
time. Building from it needs no git.
"""
import hashlib
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from reproducible import entries_with_folders, write_tar_gz  # noqa: E402


def git(tree, *args, **kwargs):
    return subprocess.run(["git", "-C", tree, *args], check=True, capture_output=True,
                          **kwargs).stdout


def committed(tree):
    """(name, mode, content) of every file of HEAD."""
    listing = git(tree, "ls-tree", "-r", "-z", "HEAD").decode("utf-8")
    files = []
    for entry in filter(None, listing.split("\0")):
        info, name = entry.split("\t", 1)
        mode, kind, blob = info.split()
        if kind != "blob" or mode not in ("100644", "100755"):
            raise SystemExit(f"{name}: git holds it as {mode} {kind}, which is not a plain file")
        files.append((name, 0o755 if mode == "100755" else 0o644, blob))
    blobs = git(tree, "cat-file", "--batch", input="".join(f"{b}\n" for _, _, b in files).encode())
    at = 0
    for name, mode, blob in files:
        header_end = blobs.index(b"\n", at)
        size = int(blobs[at:header_end].split()[2])
        yield name, mode, blobs[header_end + 1:header_end + 1 + size]
        at = header_end + 1 + size + 1


def main():
    tree, folder, version = sys.argv[1:4]
    changed = git(tree, "status", "--porcelain", "--untracked-files=no").decode("utf-8").splitlines()
    if changed:
        sys.exit("source-release.py: the work tree differs from HEAD in "
                 + ", ".join(line[3:] for line in changed)
                 + ": the release holds the commit, so commit them first (or stash them), then make it again")
    top = f"tombnoveles-{version}"
    entries = {}
    for name, mode, content in committed(tree):
        entries[f"{top}/{name}"] = (False, mode, content)
    entries[f"{top}/.tarball-version"] = (False, 0o644, f"{version}\n".encode("ascii"))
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
