#!/usr/bin/env python3
"""Checks what the user texts say of the program against the fixture
(tests/dialogue.json), which the suite checks against the program, and what
they say of the Linux architectures against packaging/architectures.

Usage: texts.py FIXTURE ARCHITECTURES TEXT...

FIXTURE is the build's dialogue.json; ARCHITECTURES is
cmake/architecture.cmake, which prints packaging/architectures; each TEXT is LANGUAGE=NAME=PATH, the
text at PATH in English (en) or Hungarian (hu), named NAME in the messages,
and checked as below; or LANGUAGE=NAME=PATH=CHECK,..., checked by the
checks named alone (transcripts, bounds, examples, statuses). A manual
page (PATH ending in .1) is read as man renders it in the C locale, in
plain ASCII (groff; without hyphenation, so that no word is broken across
two lines), once in its own wording and once in its Windows wording
(-rwindows=1, as the Windows zip's text of it), NAME and "NAME (Windows)".
Where PATH is not NAME, or the text is rendered, a finding quotes the
rendered line instead of giving its number. Where a text holds parts in
both languages, each under a heading of its own ("Magyarul", "In
English", underlined with =), only its part in LANGUAGE is read.

- Transcripts: every block that shows a command and then the program's
  opening line is one of the fixture's runs: typed at a terminal (each
  answer after the prompt that reads it), or fed from a pipe or a file (the
  output alone; where printf gives the input, that input's run).
- Bounds: each text states the count's bounds and the element's as the
  fixture has them, "(0 to 100)" or "between 0 and 100" in English,
  "0 és 100 között" in Hungarian, and no other bounds in those words.
- The answer rule's examples: each text names every answer of the
  fixture's, each in quotes of its own (`X`, "X", „X”), and says what
  becomes of it as the fixture does: "`X` gives 3", "`X` and `Y` both give
  3", "`X` is refused" or "`X`, `Y` and `Z` are refused" in English, "a `X`
  értéke 3", "a `X` és a `Y` értéke is 3" or "az `X` (pedig) elutasított
  válasz" in Hungarian. An example that the fixture lacks is a finding too:
  it goes into the fixture first, where the suite holds it to the program.
- Exit statuses: each text says what each status means as the fixture
  has it, 0 for the results printed, 1 for the input ending early or the
  output failing: in a manual's EXIT STATUS section, each paragraph that a
  status tags; elsewhere, each 0 or 1 in a sentence that speaks of the
  exit status, by the words about results, input or output around it.
- Architectures, in a README (its Platforms table and its install
  commands) and in CONTRIBUTING.md: a paragraph or table row that calls
  Linux architectures proven names exactly the proven ones; the README's
  other Linux rows, and its `TOMBNOVELES_ARCH=... --preset linux`
  commands, name exactly those that ship packages.

Every finding is listed, with where it stands and what the text must
follow; then the status is 1.
"""
import json
import re
import subprocess
import sys

findings = []


class Text:
    """A text to check: its name, language and content (its part in that
    language), and where an offset into the content stands."""

    def __init__(self, language, name, path, whole=None):
        self.language, self.name = language, name
        self.rendered = path != name or whole is not None
        if whole is None:
            with open(path, encoding="utf-8") as f:
                whole = f.read()
        self.base, self.content = part(whole, language)
        self.whole = whole
        if len(self.content) < len(whole):
            self.name = f"{name} ({HEADINGS[language]})"

    def where(self, offset):
        at = self.base + offset
        line = self.whole.count("\n", 0, at) + 1
        if not self.rendered:
            return f"{self.name}:{line}"
        start = self.whole.rfind("\n", 0, at) + 1
        end = self.whole.find("\n", at)
        shown = " ".join(self.whole[start:end if end >= 0 else None].split())
        return f'{self.name}, the rendered line "{shown}"'

    def finding(self, what, offset=None):
        findings.append(f"{self.name if offset is None else self.where(offset)}: {what}")


def rendered(language, name, path):
    """A manual page as texts: rendered in its own wording and in its
    Windows wording."""
    for windows in (0, 1):
        source = subprocess.run(["preconv", path], capture_output=True, check=True).stdout
        page = subprocess.run(["groff", "-mtty-char", "-mandoc", "-Tascii", f"-rwindows={windows}",
                               "-rLL=78n", "-rLT=78n", "-rHY=0", "-P-cbou"],
                              input=source, capture_output=True, check=True).stdout.decode("ascii")
        yield Text(language, f"{name} (Windows)" if windows else name, path, page)


HEADINGS = {"en": "In English", "hu": "Magyarul"}


def part(text, language):
    """(offset, content) of the text's part in `language`: all of it, unless
    it holds a heading for each language."""
    headings = {lang: re.search(rf"^{heading}\n=+\n", text, re.M) for lang, heading in HEADINGS.items()}
    if not all(headings.values()):
        return 0, text
    start = headings[language].end()
    ends = [m.start() for m in headings.values() if m.start() > start]
    return start, text[start:min(ends, default=len(text))]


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
    """(offset, command, output) of every block that shows a command (`$ ...`
    or `C:\\>...`) with the program's output after it."""
    lines = text.split("\n")
    offsets = [0]
    for line in lines:
        offsets.append(offsets[-1] + len(line) + 1)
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
        yield offsets[i], m.group(2), "\n".join(output) + "\n"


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


def check_transcripts(text, said):
    runs = fixture_runs(said)
    opening = said["opening"]
    for offset, command, output in transcripts(text.content):
        if not output.startswith(opening):
            continue
        given = printf_input(command)
        if given is not None:
            expected = [out for run_in, out in runs.values() if run_in == given]
            if not expected:
                text.finding(f"`{command}` feeds an input that is none of the fixture's runs", offset)
            elif output != expected[0]:
                text.finding(f"`{command}` does not show what the program writes for it: "
                             f"{difference(output, expected[0])}", offset)
            continue
        if re.search(r"<|\|", command):
            how, expected = "fed from a file or a pipe", [out for _, out in runs.values()]
        else:
            how, expected = "typed at a terminal", [typed(said, i, out) for i, out in runs.values()]
        if output not in expected:
            text.finding(f"`{command}` shows none of the fixture's runs {how}: "
                         f"{difference(output, nearest(output, expected))}", offset)


BOUNDS = {
    "en": [r"\((-?\d+)\s+to\s+(-?\d+)\)", r"between\s+(-?\d+)\s+and\s+(-?\d+)"],
    # A manual in ASCII, as man renders it in the C locale, loses the accents.
    "hu": [r"(-?\d+)\s+(?:és|es)\s+(-?\d+)\s+(?:között|kozott)"],
}


def check_bounds(text, said):
    wanted = {"the count's": (said["count-min"], said["count-max"]),
              "an element's": (said["element-min"], said["element-max"])}
    stated = {}
    for pattern in BOUNDS[text.language]:
        for m in re.finditer(pattern, text.content):
            stated.setdefault((int(m.group(1)), int(m.group(2))), m.start())
    words = {"en": "{} to {}", "hu": "{} és {} között"}[text.language]
    for whose, bounds in wanted.items():
        if bounds not in stated:
            text.finding(f"does not state {whose} bounds as the fixture has them: {words.format(*bounds)}")
    for bounds, offset in sorted(stated.items()):
        if bounds not in wanted.values():
            text.finding(f"states the bounds {words.format(*bounds)}, which are neither the count's "
                         f"nor an element's in the fixture", offset)


# An answer as the texts quote it: in Markdown's backticks, in double
# quotes, or in Hungarian quotes (which man renders in ASCII as ,,X").
ANSWER = r'(?:`([^`\n]*)`|"([^"\n]*)"|„([^”\n]*)”|,,([^"\n]*)")'
# A list of answers, then what becomes of them: a number or a refusal.
CLAIMS = {
    "en": (r"(?:, and |, | and )",
           r"\s+(?:both\s+|all\s+)?gives?\s+(?P<number>-?\d+)|\s+(?:is|are)\s+(?:all\s+)?(?P<refused>refused)"),
    "hu": (r"(?:, (?:az? )?| (?:és|es) (?:az? )?)",
           r"\s+(?:pedig\s+|viszont\s+)?(?:(?:értéke|erteke)(?:\s+is|\s+pedig)?\s+(?P<number>-?\d+)"
           r"|(?:egyaránt\s+|egyarant\s+)?(?P<refused>elutasított|elutasitott))"),
}


def claims(text):
    """(offset, answer, number or None where refused) of each answer that the
    text says what becomes of."""
    separator, outcome = CLAIMS[text.language]
    separator = separator.replace(" ", r"\s+")
    answers = ANSWER + rf"(?:{separator}{ANSWER})*"
    # An aside in parentheses may stand between the answers and their fate.
    aside = r"(?:\s+\([^)]*\))?"
    for m in re.finditer(rf"(?<![`\w])(?P<answers>{answers}){aside}(?:{outcome})", text.content):
        number = m.group("number")
        for answer in re.finditer(ANSWER, m.group("answers")):
            line = next(g for g in answer.groups() if g is not None)
            yield m.start("answers") + answer.start(), line, None if number is None else int(number)


def check_examples(text, said):
    fixture = {line: gives for line, gives in said["answers"]}
    word = lambda gives: "is refused" if gives is None else f"gives {gives}"
    named = set()
    for offset, line, gives in claims(text):
        named.add(line)
        if line not in fixture:
            text.finding(f"says that the answer {line!r} {word(gives)}, an example that the fixture's "
                         f"answers lack: add it there, where the suite holds it to the program", offset)
        elif fixture[line] != gives:
            text.finding(f"says that the answer {line!r} {word(gives)}, where the fixture's answers "
                         f"say that it {word(fixture[line])}", offset)
    for line, gives in said["answers"]:
        if line not in named:
            text.finding(f"does not say what becomes of the answer {line!r} (it {word(gives)}): every "
                         f"text that gives the answer rule gives each of the fixture's answers")


# What a sentence says an exit status means: the results printed, or the
# input ended early (or unreadable) or the output failed. The manuals in
# ASCII lose the accents.
MEANINGS = {
    "en": {"printed": r"\bresults?\b[^.;]*\bprint",
           "failed": r"\binput\b[^.;]*\b(?:ends?|ended|closed)\b|could not be read|"
                     r"\b(?:write|writes|output)\b[^.;]*\b(?:fails?|failed|could not be written)\b"},
    "hu": {"printed": r"eredm[ée]ny[^.;]*ki[ií]r|ki[ií]rta az eredm[ée]ny",
           "failed": r"bemenet[^.;]*(?:v[ée]get [ée]r|lez[áa]r|nem volt olvashat)|"
                     r"(?:[ií]r[áa]s|kimenet)[^.;]*nem siker|meghi[úu]sul"},
}
STATUS = {"en": r"\b(?:exit status|status)\b", "hu": r"kil[ée]p[ée]si [áa]llapot"}
STATUS_SECTION = r"^(?:EXIT STATUS|KIL[EÉ]P[EÉ]SI [AÁ]LLAPOT)\n(.*?)(?=^\S|\Z)"


def meaning(text, language):
    found = [m for m, pattern in MEANINGS[language].items() if re.search(pattern, text, re.I)]
    return found[0] if len(found) == 1 else None


def status_claims(text):
    """(offset, status, meaning) of each exit status that the text says the
    meaning of: in a manual's EXIT STATUS section, each status that tags a
    paragraph; elsewhere, each 0 or 1 in a sentence that speaks of the exit
    status, by what follows it up to the next one, or failing that, what
    precedes it."""
    content, language = text.content, text.language
    sections = [(m.start(1), m.end(1)) for m in re.finditer(STATUS_SECTION, content, re.M | re.S)]
    for start, end in sections:
        for m in re.finditer(r"^\s+([01])\s+(.*?)(?=^\s+[01]\s|\Z)", content[start:end], re.M | re.S):
            yield start + m.start(1), int(m.group(1)), meaning(m.group(2), language)
    for start, said in sentences(content):
        if any(s <= start < e for s, e in sections) or not re.search(STATUS[language], said, re.I):
            continue
        numbers = list(re.finditer(r"(?<!\w)(?<!\d[.,])(?:[01](?!\w|[.,]\d)|1(?=-es\b))", said))
        for i, number in enumerate(numbers):
            after = said[number.end():numbers[i + 1].start() if i + 1 < len(numbers) else len(said)]
            before = said[numbers[i - 1].end() if i else 0:number.start()]
            yield start + number.start(), int(number.group(0)), meaning(after, language) or meaning(before, language)


def sentences(content):
    """(offset, text) of each sentence: up to a full stop, a question or an
    exclamation mark that a capital follows, or a blank line."""
    start = 0
    for end in re.finditer(r"(?<=[.!?])\s+(?=[A-ZÁÉÍÓÖŐÚÜŰ])|\n\s*\n", content):
        yield start, content[start:end.start()]
        start = end.end()
    yield start, content[start:]


def check_statuses(text, said):
    wanted = {"printed": said["status-printed"], "failed": said["status-failed"]}
    words = {"printed": "the results printed", "failed": "the input ending early or the output failing"}
    stated = set()
    for offset, status, means in status_claims(text):
        if means is None:
            continue
        stated.add(means)
        if status != wanted[means]:
            text.finding(f"gives the exit status {status} for {words[means]}, where the fixture's "
                         f"is {wanted[means]}", offset)
    for means, status in wanted.items():
        if means not in stated:
            text.finding(f"does not say that the exit status is {status} for {words[means]}")


def architectures(script):
    """{debian: ships} of packaging/architectures, as its one reader, the
    CMake script `script` (cmake/architecture.cmake), prints its lines."""
    printed = subprocess.run(["cmake", "-P", script], check=True, capture_output=True, text=True).stdout
    return {fields[0]: fields[4] for fields in (line.split() for line in printed.splitlines()) if fields}


PROVEN = {"en": r"\bproven\b", "hu": r"\bellen(ő|o)rizve\b"}


def named(text, listed):
    return {arch for arch in listed if re.search(rf"(?<![\w-]){re.escape(arch)}(?![\w-])", text)}


def paragraphs(text):
    """(offset, text) of each table row alone, and of each run of other
    lines up to a blank one."""
    block, start, offset = [], 0, 0
    for line in text.split("\n") + [""]:
        if line.startswith("|"):
            yield offset, line
        elif line.strip():
            if not block:
                start = offset
            block.append(line)
            offset += len(line) + 1
            continue
        if block:
            yield start, " ".join(block)
            block = []
        offset += len(line) + 1


def check_architectures(text, listed, readme):
    proven = {a for a, ships in listed.items() if ships == "proven"}
    packages = {a for a, ships in listed.items() if ships == "packages"}
    for offset, paragraph in paragraphs(text.content):
        found = named(paragraph, listed)
        if found and re.search(PROVEN[text.language], paragraph) and found != proven:
            text.finding(f"calls proven {', '.join(sorted(found))}, where packaging/architectures "
                         f"has {', '.join(sorted(proven))}", offset)
    if not readme:
        return
    section = re.search(r"^## (Platforms|Platformok)\n(.*?)(?=^## |\Z)", text.content, re.M | re.S)
    if not section:
        text.finding("has no Platforms section")
        return
    rows = [(section.start(2) + m.start(), m.group(0))
            for m in re.finditer(r"^\| Linux.*$", section.group(2), re.M)]
    if not rows:
        text.finding("has no Linux rows in its Platforms table", section.start())
    shipping = set()
    for offset, row in rows:
        found = named(row, listed)
        if not found:
            text.finding(f"a Linux row of its Platforms table names no Debian architecture: {row}", offset)
        if not re.search(PROVEN[text.language], row):
            shipping |= found
    if shipping != packages:
        text.finding(f"its Platforms table ships {', '.join(sorted(shipping))}, where "
                     f"packaging/architectures ships {', '.join(sorted(packages))}", section.start())
    workflows = set(re.findall(r"TOMBNOVELES_ARCH=([\w-]+) cmake --workflow --preset linux\b(?!-)",
                               text.content))
    if workflows != packages:
        text.finding(f"its install commands build {', '.join(sorted(workflows))}, where "
                     f"packaging/architectures ships {', '.join(sorted(packages))}")


CHECKS = {"transcripts": check_transcripts, "bounds": check_bounds, "examples": check_examples,
          "statuses": check_statuses}


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        said = json.load(f)
    listed = architectures(sys.argv[2])
    for given in sys.argv[3:]:
        language, name, path, *named = given.split("=", 3)
        texts = rendered(language, name, path) if path.endswith(".1") else [Text(language, name, path)]
        for text in texts:
            if named:
                for check in named[0].split(","):
                    CHECKS[check](text, said)
            elif text.name.endswith("CONTRIBUTING.md"):
                check_architectures(text, listed, readme=False)
            else:
                for check in CHECKS.values():
                    check(text, said)
                if re.match(r"README(\.\w+)?\.md$", text.name.rsplit("/", 1)[-1]):
                    check_architectures(text, listed, readme=True)
    for line in dict.fromkeys(findings):
        print(f"lint/texts.py: {line}", file=sys.stderr)
    if findings:
        print("lint/texts.py: each text named above must follow the fixture (tests/dialogue.json) "
              "and packaging/architectures", file=sys.stderr)
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main())
