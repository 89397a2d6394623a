#!/usr/bin/env python3
"""Makes packages the same to the byte in every build of the same source.

Usage: reproducible.py FOLDER GENERATOR PACKAGE...

Each package (.deb, .tar.gz or .zip) is written anew: every entry once, in
order of name, with the packages' one time (epoch.py: SOURCE_DATE_EPOCH, or
the changelog's newest date; a zip's in UTC), owner and
group root (0), and mode 0755 for folders and for files that anyone may run,
0644 for the rest, whatever the builder's umask. A tarball gets an entry for
its top folder; gzip headers carry no time and no name. A .deb is built again
by dpkg-deb from its own contents. Then SHA256SUMS in FOLDER, where CPack
puts the packages once this is done, lists the packages that this build
made there, for `sha256sum -c SHA256SUMS`: these, which GENERATOR (such as
DEB) made, and those of the build's other generators, whose names each run
keeps in FOLDER/_CPack_Packages, CPack's own scratch folder. A file that
lies in FOLDER for another reason is not listed.
"""
import gzip
import hashlib
import io
import os
import shutil
import stat
import subprocess
import sys
import tarfile
import tempfile
import time
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from epoch import source_date_epoch  # noqa: E402

EPOCH = source_date_epoch()


def mode_for(mode):
    """0755 for folders and for files that anyone may run, 0644 otherwise."""
    if stat.S_ISDIR(mode) or mode & 0o111:
        return 0o755
    return 0o644


def entries_with_folders(entries):
    """`entries` (name -> (is_dir, mode, data)) with an entry for every folder
    on the way to each of them."""
    result = dict(entries)
    for name in list(entries):
        parts = name.rstrip("/").split("/")
        for i in range(1, len(parts)):
            folder = "/".join(parts[:i])
            result.setdefault(folder, (True, 0o755, b""))
    return result


def read_tar(path):
    entries = {}
    with tarfile.open(path, "r:*") as tar:
        for member in tar.getmembers():
            name = member.name.rstrip("/")
            if member.isdir():
                entries[name] = (True, member.mode, b"")
            elif member.isfile():
                entries[name] = (False, member.mode, tar.extractfile(member).read())
            else:
                raise SystemExit(f"{path}: {member.name} is neither a file nor a folder")
    return entries


def write_tar_gz(path, entries):
    raw = io.BytesIO()
    with gzip.GzipFile(filename="", mode="wb", compresslevel=9, fileobj=raw, mtime=0) as gz:
        with tarfile.open(fileobj=gz, mode="w", format=tarfile.GNU_FORMAT) as tar:
            for name in sorted(entries):
                is_dir, mode, data = entries[name]
                info = tarfile.TarInfo(name + "/" if is_dir else name)
                info.type = tarfile.DIRTYPE if is_dir else tarfile.REGTYPE
                info.mode = mode_for(mode | (stat.S_IFDIR if is_dir else 0))
                info.mtime = EPOCH
                info.uid = info.gid = 0
                info.uname = info.gname = "root"
                info.size = len(data)
                tar.addfile(info, io.BytesIO(data) if not is_dir else None)
    with open(path, "wb") as f:
        f.write(raw.getvalue())


def read_zip(path):
    entries = {}
    with zipfile.ZipFile(path) as z:
        for info in z.infolist():
            name = info.filename.rstrip("/")
            mode = info.external_attr >> 16
            if info.is_dir():
                entries[name] = (True, mode, b"")
            else:
                entries[name] = (False, mode, z.read(info))
    return entries


def write_zip(path, entries):
    # DOS times have no zone and a resolution of two seconds; the zip's are
    # the epoch's in UTC.
    date_time = time.gmtime(max(EPOCH, 315532800))[:6]
    raw = io.BytesIO()
    with zipfile.ZipFile(raw, "w") as z:
        for name in sorted(entries):
            is_dir, mode, data = entries[name]
            info = zipfile.ZipInfo(name + "/" if is_dir else name, date_time)
            info.create_system = 3  # Unix, so that the modes are kept
            mode = mode_for(mode | (stat.S_IFDIR if is_dir else 0))
            info.external_attr = ((stat.S_IFDIR if is_dir else stat.S_IFREG) | mode) << 16
            if is_dir:
                info.external_attr |= 0x10  # MS-DOS folder
                z.writestr(info, b"")
            else:
                info.compress_type = zipfile.ZIP_DEFLATED
                z.writestr(info, data, compresslevel=9)
    with open(path, "wb") as f:
        f.write(raw.getvalue())


def rebuild_deb(path):
    """The .deb built again by dpkg-deb from its own contents, with the
    modes and times above and root as every file's owner."""
    with tempfile.TemporaryDirectory() as scratch:
        tree = os.path.join(scratch, "tree")
        subprocess.run(["dpkg-deb", "--raw-extract", path, tree], check=True)
        for folder, dirs, files in os.walk(tree):
            for name in dirs + files:
                entry = os.path.join(folder, name)
                os.chmod(entry, mode_for(os.lstat(entry).st_mode))
                os.utime(entry, (EPOCH, EPOCH))
        os.chmod(tree, 0o755)
        os.utime(tree, (EPOCH, EPOCH))
        built = os.path.join(scratch, "built.deb")
        subprocess.run(["dpkg-deb", "--root-owner-group", "-Zxz", "--build", tree, built],
                       check=True, stdout=subprocess.DEVNULL,
                       env=dict(os.environ, SOURCE_DATE_EPOCH=str(EPOCH)))
        shutil.copyfile(built, path)


def write_sums(folder, generator, packages):
    """SHA256SUMS in `folder`: the sums of `packages`, which `generator` made
    and which are to be copied there, and of the packages that the build's
    other generators made there."""
    made = os.path.join(folder, "_CPack_Packages")
    os.makedirs(made, exist_ok=True)
    with open(os.path.join(made, f"made-by-{generator}"), "w", encoding="utf-8") as out:
        out.writelines(os.path.basename(p) + "\n" for p in packages)
    sums = {}
    for name in sorted(os.listdir(made)):
        if name.startswith("made-by-") and name != f"made-by-{generator}":
            with open(os.path.join(made, name), encoding="utf-8") as listed:
                for package in listed.read().split():
                    if os.path.exists(os.path.join(folder, package)):
                        sums[package] = os.path.join(folder, package)
    for path in packages:
        sums[os.path.basename(path)] = path
    with open(os.path.join(folder, "SHA256SUMS"), "w", encoding="ascii", newline="\n") as out:
        for name in sorted(sums):
            with open(sums[name], "rb") as f:
                out.write(f"{hashlib.sha256(f.read()).hexdigest()}  {name}\n")


def main():
    folder, generator, packages = sys.argv[1], sys.argv[2], sys.argv[3:]
    for path in packages:
        if path.endswith(".deb"):
            rebuild_deb(path)
        elif path.endswith(".tar.gz"):
            write_tar_gz(path, entries_with_folders(read_tar(path)))
        elif path.endswith(".zip"):
            write_zip(path, entries_with_folders(read_zip(path)))
        else:
            raise SystemExit(f"{path}: not a package that this knows")
    os.makedirs(folder, exist_ok=True)
    write_sums(folder, generator, packages)


if __name__ == "__main__":
    main()
