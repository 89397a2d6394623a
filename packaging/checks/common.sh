# What the package checks share, sourced by each of them from the source
# tree's top: fail, a scratch folder of the check's own, and the checks that
# more than one kind of package needs.
check=${0##*/}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() {
  echo "packaging/checks/$check: $*" >&2
  exit 1
}

say() {
  echo "packaging/checks/$check: $*"
}

# expect_files DIR FILE...: DIR holds exactly these files (not folders).
expect_files() {
  local dir=$1
  shift
  diff <(printf '%s\n' "$@" | sort) <(cd "$dir" && find . -type f | sort) || fail "$dir: not the files expected"
}

# stamped PACKAGE: every entry of the tarball or zip PACKAGE has the
# packages' one time.
stamped() {
  python3 packaging/checks/stamped.py "$1" "$(python3 packaging/epoch.py)" ||
    fail "$1: its time stamps are not the newest changelog entry's"
}

# texts_of_version FOLDER VERSION: the texts in FOLDER (an unpacked zip)
# name no other version than VERSION (or, a snapshot's, the release's that
# it follows, which the manuals name), and hold no @NAME@ that
# configure_file left.
texts_of_version() {
  local text version=$2
  while read -r text; do
    ! grep -qE '@[A-Za-z_]+@' "$text" ||
      fail "$text holds a placeholder left unconfigured: $(grep -oE '@[A-Za-z_]+@' "$text" | head -1)"
    ! grep -oE 'tombnoveles[ -][0-9]+\.[0-9]+\.[0-9]+(\+[0-9]+\.g[0-9a-f]{12})?' "$text" |
      sed 's/^tombnoveles[ -]//' | grep -vqxF -e "$version" -e "${version%%+*}" ||
      fail "$text names another version than $version"
  done < <(find "$1" -type f \( -name '*.txt' -o -name '*.md' -o -name '*.html' -o -name 'LICENSE' \))
}

# told VERSION TEXT...: every package name or glob that each TEXT tells its
# user to type matches a package that the workflows make.
told() {
  local version=$1
  shift
  . packaging/targets.sh
  {
    shipped "$version" | awk '{ for (i = 4; i <= NF; i++) print $3 "/" $i }'
    echo "build-source/tombnoveles-$version.tar.gz"
  } >"$scratch/made"
  python3 packaging/checks/told.py "$scratch/made" "$@" || fail "$*: a package name that no workflow makes"
}

# worked_run DIALOGUE COMMAND...: the README's worked run, on a POSIX system,
# with the fixture's bytes in the folder DIALOGUE.
worked_run() {
  local dialogue=$1
  shift
  "$@" <"$dialogue/worked-run.in" >"$scratch/out" 2>"$scratch/err" || fail "$*: exit status $?"
  cmp "$dialogue/worked-run.out" "$scratch/out" || fail "$*: not the worked run's output"
  [ ! -s "$scratch/err" ] || fail "$*: wrote to standard error: $(head -c 2000 "$scratch/err")"
  say "$* passes the worked run"
}

# renders PAGE.gz: a man page renders without a warning, as man renders it
# on a UTF-8 terminal.
renders() {
  local warnings
  warnings=$(zcat "$1" | preconv | groff -ww -z -mandoc -Tutf8 2>&1)
  [ -z "$warnings" ] || fail "$1: $warnings"
}

# hardened PROGRAM [OPTION...]: hardening-check confirms what it can see
# (PIE, stack protector, read-only relocations, immediate binding), less
# what the options leave out. Fortify and control-flow protection it cannot
# confirm on Debian 12 even when the flags are given (the program calls no
# fortified function that it can see, and Debian 12's start files carry no
# CET note), nor stack-clash protection: HardeningFlags sees those on the
# compile and link lines.
hardened() {
  local program=$1
  shift
  hardening-check --nofortify --nocfprotection "$@" "$program" >"$scratch/hardening" 2>&1 ||
    fail "$program is not hardened: $(cat "$scratch/hardening")"
  say "$program is hardened"
}
