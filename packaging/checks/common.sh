# shellcheck shell=bash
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
# packages' one time (a zip's DOS time to the two seconds, in UTC).
stamped() {
  local package=$1 epoch want times
  epoch=$(python3 packaging/epoch.py)
  if [[ $package == *.zip ]]; then
    want=$(date -u -d "@$((epoch / 2 * 2))" '+%Y%m%d.%H%M%S')
    times=$(TZ=UTC zipinfo -T "$package" | awk '$1 ~ /^[-d]/ && NF >= 8 { print $7 }' | sort -u)
  else
    want=$(date -u -d "@$epoch" '+%Y-%m-%d %H:%M:%S')
    times=$(TZ=UTC tar -tzvf "$package" --full-time | awk '{ print $4, $5 }' | sort -u)
  fi
  [ "$times" = "$want" ] ||
    fail "$package: its entries' times are $(paste -sd, <<<"$times"), not the newest changelog entry's, $want"
}

# texts_of_version FOLDER VERSION: the texts in FOLDER (an unpacked zip)
# name no other version than VERSION, and hold no @NAME@ that
# configure_file left.
texts_of_version() {
  local text version=$2
  while read -r text; do
    ! grep -qE '@[A-Za-z_]+@' "$text" ||
      fail "$text holds a placeholder left unconfigured: $(grep -oE '@[A-Za-z_]+@' "$text" | head -1)"
    ! grep -oE 'tombnoveles[ -][0-9]+\.[0-9]+\.[0-9]+(\+[0-9]+\.g[0-9a-f]{12}(\.dirty)?)?' "$text" |
      sed 's/^tombnoveles[ -]//' | grep -vqxF -e "$version" ||
      fail "$text names another version than $version"
  done < <(find "$1" -type f \( -name '*.txt' -o -name '*.md' -o -name '*.html' -o -name 'LICENSE' \))
}

# manuals_of_version VERSION PAGE.gz...: each manual page's .TH line names
# VERSION and a day, as the build sets them.
manuals_of_version() {
  local version=$1 page th
  shift
  for page in "$@"; do
    th=$(zcat "$page" | grep -m1 '^\.TH ' || true)
    [[ $th =~ ^\.TH\ TOMBNOVELES\ 1\ \"\"\ \"tombnoveles\ ([^\"]*),\ [0-9]{4}-[0-9]{2}-[0-9]{2}\" ]] &&
      [ "${BASH_REMATCH[1]}" = "$version" ] ||
      fail "$page: its .TH line does not name version $version and a day: $th"
  done
}

# told VERSION TEXT...: every package name or glob that each TEXT tells its
# user to type (./tombnoveles_*_armhf.deb, build-web/tombnoveles-VERSION-web.zip)
# matches a package that the workflows make, in the folder where it names
# one; VERSION (VÁLTOZAT) stands for any version.
told() {
  local version=$1 text name glob made candidate found wrong=no
  shift
  . packaging/targets.sh
  mapfile -t made < <(shipped "$version" | awk '{ for (i = 4; i <= NF; i++) print $3 "/" $i }'
    echo "build-source/tombnoveles-$version.tar.gz")
  for text in "$@"; do
    grep -qE "tombnoveles[-_][^[:space:]]*\.(deb|tar\.gz|zip)" "$text" || fail "$text names no package"
    while read -r name; do
      glob=${name#./}
      glob=${glob//VERSION/*}
      glob=${glob//VÁLTOZAT/*}
      found=no
      for candidate in "${made[@]}"; do
        [[ $glob == */* ]] || candidate=${candidate##*/}
        # shellcheck disable=SC2053 # the name is a glob
        if [[ $candidate == $glob ]]; then
          found=yes
          break
        fi
      done
      if [ $found = no ]; then
        echo "$text tells its user to type $name, which matches none of the packages that the workflows make: ${made[*]}" >&2
        wrong=yes
      fi
    done < <(grep -ohE "([[:alnum:]_.-]+/)*tombnoveles[-_][^[:space:]\`'\"(),;:<>|]*\.(deb|tar\.gz|zip)" "$text" | sort -u)
  done
  [ $wrong = no ] || fail "$*: a package name that no workflow makes"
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
