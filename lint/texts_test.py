#!/usr/bin/env python3
"""Proves lint/texts.py, and lint/manuals, by texts that are wrong in one way
each: it must name each fault, with where it stands, and fail. Run as the suite's
LintTexts.

Usage: texts_test.py FIXTURE ARCHITECTURES   (the build's dialogue.json,
cmake/architecture.cmake, which prints packaging/architectures)
"""
import json
import os
import re
import subprocess
import sys
import tempfile

fixture, architectures = sys.argv[1:3]
said = json.load(open(fixture, encoding="utf-8"))
element = lambda i: said["element"].replace("%d", str(i))
listed = [line.split() for line in subprocess.run(["cmake", "-P", architectures], check=True, capture_output=True,
                                                  text=True).stdout.splitlines() if line.split()]
proven = sorted(fields[0] for fields in listed if fields[4] == "proven")
shipping = sorted(fields[0] for fields in listed if fields[4] == "packages")
typed_worked = (f"C:\\>tombnoveles\n{said['opening']}{said['count']}2\n{element(1)}41\n"
                f"{element(2)}abc\n{element(2)}-7\n42\n-5\n")

# name: (file name, language, its text, what lint must say of it, as a
# regular expression). Each text is wrong in the one way that its name says.
CASES = {
    "a wrong worked run in an indented block": (
        "README.txt", "en", "".join(f"  {line}\n" for line in typed_worked.splitlines()),
        r"README\.txt:1: `tombnoveles` shows none of the fixture's runs typed at a terminal: "
        r"its line 7 is '-5'"),
    "a bound of neither the count's nor an element's": (
        "README.txt", "en", f"It asks how many numbers there are (0 to {said['count-max'] + 1}).\n",
        rf"README\.txt:1: states the bounds 0 to {said['count-max'] + 1}, which are neither"),
    "an architecture row of README.hu.md": (
        "README.hu.md", "hu",
        "## Platformok\n\n| platform | fordító | tesztelés |\n| --- | --- | --- |\n"
        f"| Linux x86-64 ({shipping[0]}) | g++ | a teljes tesztkészlet |\n"
        f"| Linux {', '.join(proven[:-1])} | g++ | ellenőrizve, csomag nélkül |\n",
        rf"README\.hu\.md:6: calls proven {re.escape(', '.join(proven[:-1]))}, where "
        rf"packaging/architectures has {re.escape(', '.join(proven))}"),
    "a line wrong in the Windows wording alone": (
        "tombnoveles.1", "en",
        ".TH TOMBNOVELES 1\n.SH EXAMPLES\n.EX\n.ie \\n[windows] C:\\e>tombnoveles < valaszok.txt\n"
        ".el $ printf \\(aq1\\en9\\en\\(aq | tombnoveles\n"
        + "".join(f"{line}\n" for line in said["one-element-out"].splitlines()[:-1])
        + ".ie \\n[windows] " + said["one-element-out"].splitlines()[-1].replace("10", "11") + "\n"
        + ".el " + said["one-element-out"].splitlines()[-1] + "\n.EE\n",
        r'tombnoveles\.1 \(Windows\), the rendered line "C:\\>tombnoveles < valaszok\.txt": '
        r"`tombnoveles < valaszok\.txt` shows none of the fixture's runs fed from a file or a pipe"),
    "a swapped exit status": (
        "README.md", "en",
        f"The exit status is {said['status-failed']} once the results are printed, and "
        f"{said['status-printed']} when the input ends before an acceptable answer.\n",
        rf"README\.md:1: gives the exit status {said['status-failed']} for the results printed"),
    "an answer of the fixture's left out, the others given": (
        "README.md", "en",
        "".join(f"`{line}` gives {gives}. " if gives is not None else f"`{line}` is refused. "
                for line, gives in said["answers"][:-1]) + "\n",
        rf"README\.md: does not say what becomes of the answer {re.escape(repr(said['answers'][-1][0]))}"),
    "a printf transcript that shows another input's run": (
        "README.md", "en",
        f"```sh\n$ printf '{said['one-element-in'].replace(chr(10), chr(92) + 'n')}' | tombnoveles\n"
        f"{said['worked-out']}```\n",
        r"README\.md:2: `printf '[^']*' \| tombnoveles` does not show what the program writes for it"),
    "the count's bounds stated, an element's not": (
        "README.md", "en", f"It asks how many numbers there are ({said['count-min']} to {said['count-max']}).\n",
        rf"README\.md: does not state an element's bounds as the fixture has them: "
        rf"{said['element-min']} to {said['element-max']}"),
    "an example that the program does not follow": (
        "README.md", "en", "So `5abc` gives 5, and `00` gives 0.\n",
        r"README\.md:1: says that the answer '00' gives 0, where the fixture's answers say that it "
        r"is refused"),
}

# The manual pages, as lint/manuals renders them: name: (file name, the
# page, what lint/manuals must say of it).
MANUALS = {
    "a line of 81 columns": (
        "tombnoveles.1", ".TH TOMBNOVELES 1\n.SH EXAMPLES\n.EX\n" + "x" * 81 + "\n.EE\n",
        r"wider than 80 columns"),
    "a request that groff does not know": (
        "tombnoveles.1", ".TH TOMBNOVELES 1\n.SH NAME\n.nosuchrequest\ntombnoveles\n",
        r"tombnoveles\.1 \(utf8, windows=0\): .*nosuchrequest"),
    "two blanks between words in the Hungarian page": (
        "hu/tombnoveles.1", ".TH TOMBNOVELES 1\n.SH NÉV\n.ad l\ntombnoveles \\- egy  szám\n",
        r"hu/tombnoveles\.1: gaps between words"),
}

failed = []
here = os.path.dirname(os.path.abspath(__file__))
with tempfile.TemporaryDirectory() as scratch:
    for case, (name, page, wanted) in MANUALS.items():
        path = os.path.join(scratch, case.replace(" ", "-"), name)
        os.makedirs(os.path.dirname(path))
        with open(path, "w", encoding="utf-8") as f:
            f.write(page)
        got = subprocess.run([os.path.join(here, "manuals"), path], capture_output=True, text=True)
        if got.returncode != 1 or not re.search(wanted, got.stderr):
            failed.append(f"{case}: lint/manuals ended with {got.returncode} and said:\n{got.stderr[:2000]}"
                          f"where it should have said: {wanted}")
    for case, (name, language, text, wanted) in CASES.items():
        path = os.path.join(scratch, name)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        lint = os.path.join(here, "texts.py")
        got = subprocess.run([sys.executable, lint, os.path.abspath(fixture), os.path.abspath(architectures),
                              f"{language}={name}={name}"], capture_output=True, text=True, cwd=scratch)
        said_of_it = got.stderr
        if got.returncode != 1 or not re.search(wanted, said_of_it):
            failed.append(f"{case}: lint/texts.py ended with {got.returncode} and said:\n{said_of_it[:2000]}"
                          f"where it should have said: {wanted}")
for line in failed:
    print(f"lint/texts_test.py: {line}", file=sys.stderr)
print(f"lint/texts_test.py: {len(CASES) + len(MANUALS) - len(failed)} of {len(CASES) + len(MANUALS)} faults found")
sys.exit(1 if failed else 0)
