"""The exe's version resource, as windres reads it back: a Hungarian and an
English block of strings, both in its Translation list, each naming this
version, the Hungarian one in UTF-16 with its accents (its description is
the Hungarian manual's NAME line). Which block Explorer shows is Windows'
choice.

Usage: resource.py RESOURCE.rc VERSION HUNGARIAN-MANUAL
"""
import re
import sys

with open(sys.argv[1], encoding="ascii") as source:
    rc = source.read()
version = sys.argv[2]
with open(sys.argv[3], encoding="utf-8") as manual:
    name = re.search(r"^tombnoveles \\- (.*)$", manual.read(), re.M).group(1)


def text(literal):
    # windres writes a UTF-16 unit beyond ASCII as \ooo or \xHHHH.
    return re.sub(r"\\x([0-9a-fA-F]{4})|\\([0-7]{1,3})",
                  lambda m: chr(int(m.group(1), 16) if m.group(1) else int(m.group(2), 8)), literal)


blocks = {lang: dict((key, text(value)) for key, value in re.findall(r'VALUE "(\w+)", L?"([^"]*)"', body))
          for lang, body in re.findall(r'BLOCK "(\w{8})"\s*BEGIN(.*?)END', rc, re.S)}
translation = re.search(r'VALUE "Translation", (.*)', rc).group(1)
wanted = {"040E04B0": {"FileDescription": f"tombnoveles: {name}"}, "040904B0": {}}
problems = []
if set(blocks) != set(wanted):
    problems.append(f"its string blocks are {sorted(blocks)}, not {sorted(wanted)}")
if re.sub(r"\s", "", translation).lower() != "0x40e,1200,0x409,1200":
    problems.append(f"its Translation list is {translation}, not Hungarian and English")
for lang, block in blocks.items():
    want = {"FileVersion": version, "ProductVersion": version, "ProductName": "tombnoveles",
            "OriginalFilename": "tombnoveles.exe", "InternalName": "tombnoveles", **wanted.get(lang, {})}
    problems += [f"{lang}: {key} is {block.get(key)!r}, not {value!r}" for key, value in want.items()
                 if block.get(key) != value]
    problems += [f"{lang} has no {key}" for key in ("CompanyName", "LegalCopyright") if key not in block]
    if not block.get("LegalCopyright", "").startswith("Copyright 2026 the tombnoveles authors"):
        problems.append(f"{lang}: its LegalCopyright does not name the authors")
for problem in problems:
    print(f"the version resource: {problem}", file=sys.stderr)
sys.exit(1 if problems else 0)
