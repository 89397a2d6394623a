"""Every package name or glob that a text tells its user to type
(./tombnoveles_*_armhf.deb, build-web/tombnoveles-VERSION-web.zip) matches a
package that the workflows make, in the folder where it names one; VERSION
(VÁLTOZAT) stands for any version.

Usage: told.py MADE TEXT...   (MADE: the packages made, FOLDER/NAME a line)
"""
import fnmatch
import re
import sys

with open(sys.argv[1], encoding="utf-8") as listing:
    made = listing.read().split()
name = re.compile(r"(?:[\w.-]+/)*tombnoveles[-_][^\s`'\"(),;:<>|]*?\.(?:deb|tar\.gz|zip)\b")
wrong = []
for path in sys.argv[2:]:
    with open(path, encoding="utf-8-sig") as text:
        names = sorted(set(name.findall(text.read())))
    for told in names:
        glob = re.sub(r"^\./", "", re.sub(r"VERSION|VÁLTOZAT", "*", told))
        candidates = made if "/" in glob else [m.split("/")[-1] for m in made]
        if not any(fnmatch.fnmatchcase(m, glob) for m in candidates):
            wrong.append(f"{path} tells its user to type {told}, which matches none of the packages "
                         f"that the workflows make: {' '.join(made)}")
for line in wrong:
    print(line, file=sys.stderr)
sys.exit(1 if wrong else 0)
