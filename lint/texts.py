#!/usr/bin/env python3
"""Checks what the user texts say of the program against the fixture
(tests/dialogue.txt), which the suite checks against the program, and what
they say of the Linux architectures against packaging/architectures.

Usage: texts.py FIXTURE ARCHITECTURES TEXT...

FIXTURE is the build's dialogue.json; each TEXT is LANGUAGE=NAME=PATH, the
text at PATH (a manual page rendered as plain ASCII text, the others as
they stand) in English (en) or Hungarian (hu), named NAME in the messages.

- Transcripts: every block that shows a command and then the program's
  opening line is one of the fixture's runs: typed at a terminal (each
  answer after the prompt that reads it), or fed from a pipe or a file (the
  output alone; where printf gives the input, that input's run).
- Bounds: each text states the count's bounds and the element's as the
  fixture has them, "(0 to 100)" or "between 0 and 100" in English,
  "0 és 100 között" in Hungarian, and no other bounds in those words.
- Architectures, in a README (its Platforms table and its install
  commands) and in CONTRIBUTING.md: a paragraph or table row that calls
  Linux architectures proven names exactly the proven ones; the README's
  other Linux rows, and its `TOMBNOVELES_ARCH=... --preset linux`
  commands, name exactly those that ship packages.

Every finding is listed, with the text that must follow; then the status
is 1.
"""
import json
import re
import sys

findings = []


def finding(name, what):
    findings.append(f"{name}: {what}")


def fixture_runs(said):
    """The fixture's runs: name -> (input, output)."""
    return {name[:-3]: (said[name], said[name[:-3] + "-out"])
            for name in said if name.endswith("-in")}


def typed(said, run_in, run_out):
    """The run as a terminal shows it: each answer line echoed after the
    prompt that reads it."""
    prompt = "|".join(re.escape(p).replace("%d", r"\d+") for p in (said["count"], said["element"]))
    answers = iter(run_in.splitlines(keepends=True))
    return re.sub(prompt, lambda m: m.group(0) + next(answers, ""), run_out)


def transcripts(text):
    """(command, output) of every block that shows a command (`$ ...` or
    `C:\\>...`) with the program's output after it."""
    lines = text.split("\n")
    command = re.compile(r"^\s*(\$ |C:\\>)(.*)$")
    for i, line in enumerate(lines):
        m = command.match(line)
        if not m:
            continue
        indent = len(line) - len(line.lstrip())
        output = []
        for following in lines[i + 1:]:
            if not following.strip() or following.lstrip().startswith("```") or command.match(following):
                break
            output.append(following[indent:])
        yield m.group(2), "\n".join(output) + "\n"


def printf_input(command):
    """The bytes that `printf 'X' |` gives, where the command starts so."""
    m = re.match(r"printf '([^']*)' \|", command)
    return m and m.group(1).replace("\\n", "\n")


def difference(shown, expected):
    """Where `shown` first differs from `expected`, line by line."""
    got, want = shown.split("\n"), expected.split("\n")
    at = next((i for i, (a, b) in enumerate(zip(got, want)) if a != b), min(len(got), len(want)))
    line = lambda lines: repr(lines[at]) if at < len(lines) else "nothing"
    return f"its line {at + 1} is {line(got)}, where the fixture's run has {line(want)}"


def nearest(shown, candidates):
    """The candidate that agrees with `shown` the longest from its start."""
    def agreed(candidate):
        return next((i for i, (a, b) in enumerate(zip(shown, candidate)) if a != b),
                    min(len(shown), len(candidate)))
    return max(candidates, key=agreed)


def check_transcripts(name, text, said):
    runs = fixture_runs(said)
    opening = said["opening"]
    for command, output in transcripts(text):
        if not output.startswith(opening):
            continue
        given = printf_input(command)
        if given is not None:
            expected = [out for run_in, out in runs.values() if run_in == given]
            if not expected:
                finding(name, f"`{command}` feeds an input that is none of the fixture's runs")
            elif output != expected[0]:
                finding(name, f"`{command}` does not show what the program writes for it: "
                              f"{difference(output, expected[0])}")
            continue
        if re.search(r"<|\|", command):
            how, expected = "fed from a file or a pipe", [out for _, out in runs.values()]
        else:
            how, expected = "typed at a terminal", [typed(said, i, out) for i, out in runs.values()]
        if output not in expected:
            finding(name, f"`{command}` shows none of the fixture's runs {how}: "
                          f"{difference(output, nearest(output, expected))}")


BOUNDS = {
    "en": [r"\((-?\d+) to (-?\d+)\)", r"between (-?\d+) and (-?\d+)"],
    # A manual in ASCII, as man renders it in the C locale, loses the accents.
    "hu": [r"(-?\d+) (?:és|es) (-?\d+) (?:között|kozott)"],
}


def check_bounds(name, language, text, said):
    wanted = {"the count's": (said["count-min"], said["count-max"]),
              "an element's": (said["element-min"], said["element-max"])}
    flat = " ".join(text.split())
    stated = {(int(lo), int(hi)) for pattern in BOUNDS[language]
              for lo, hi in re.findall(pattern, flat)}
    words = {"en": "{} to {}", "hu": "{} és {} között"}[language]
    for whose, bounds in wanted.items():
        if bounds not in stated:
            finding(name, f"does not state {whose} bounds as the fixture has them: "
                          f"{words.format(*bounds)}")
    for bounds in sorted(stated - set(wanted.values())):
        finding(name, f"states the bounds {words.format(*bounds)}, which are neither the count's "
                      f"nor an element's in the fixture")


def architectures(path):
    """{debian: ships} of packaging/architectures."""
    with open(path, encoding="utf-8") as f:
        return {fields[0]: fields[4] for fields in (line.split() for line in f)
                if fields and not fields[0].startswith("#")}


PROVEN = {"en": r"\bproven\b", "hu": r"\bellen(ő|o)rizve\b"}


def named(text, listed):
    return {arch for arch in listed if re.search(rf"(?<![\w-]){re.escape(arch)}(?![\w-])", text)}


def paragraphs(text):
    """Each table row alone, and each run of other lines up to a blank one."""
    block = []
    for line in text.split("\n") + [""]:
        if line.startswith("|"):
            yield line
        elif line.strip():
            block.append(line)
            continue
        if block:
            yield " ".join(block)
            block = []


def check_architectures(name, language, text, listed, readme):
    proven = {a for a, ships in listed.items() if ships == "proven"}
    packages = {a for a, ships in listed.items() if ships == "packages"}
    for paragraph in paragraphs(text):
        found = named(paragraph, listed)
        if found and re.search(PROVEN[language], paragraph) and found != proven:
            finding(name, f"calls proven {', '.join(sorted(found))}, where packaging/architectures "
                          f"has {', '.join(sorted(proven))}")
    if not readme:
        return
    section = re.search(r"^## (Platforms|Platformok)\n(.*?)(?=^## |\Z)", text, re.M | re.S)
    rows = [r for r in (section.group(2) if section else "").split("\n") if r.startswith("| Linux")]
    if not rows:
        finding(name, "has no Linux rows in its Platforms table")
    shipping = set()
    for row in rows:
        found = named(row, listed)
        if not found:
            finding(name, f"a Linux row of its Platforms table names no Debian architecture: {row}")
        if not re.search(PROVEN[language], row):
            shipping |= found
    if shipping != packages:
        finding(name, f"its Platforms table ships {', '.join(sorted(shipping))}, where "
                      f"packaging/architectures ships {', '.join(sorted(packages))}")
    workflows = set(re.findall(r"TOMBNOVELES_ARCH=([\w-]+) cmake --workflow --preset linux\b(?!-)", text))
    if workflows != packages:
        finding(name, f"its install commands build {', '.join(sorted(workflows))}, where "
                      f"packaging/architectures ships {', '.join(sorted(packages))}")


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        said = json.load(f)
    listed = architectures(sys.argv[2])
    for given in sys.argv[3:]:
        language, name, path = given.split("=", 2)
        with open(path, encoding="utf-8") as f:
            text = f.read()
        if name.endswith("CONTRIBUTING.md"):
            check_architectures(name, language, text, listed, readme=False)
            continue
        check_transcripts(name, text, said)
        check_bounds(name, language, text, said)
        if name.startswith("README"):
            check_architectures(name, language, text, listed, readme=True)
    for line in findings:
        print(f"lint/texts.py: {line}", file=sys.stderr)
    if findings:
        print("lint/texts.py: each text named above must follow the fixture (tests/dialogue.txt) "
              "and packaging/architectures", file=sys.stderr)
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main())
