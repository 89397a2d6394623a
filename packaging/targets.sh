# The shipped targets and the Linux architectures, as the scripts that
# build, check and rebuild them read them (sourced from the source tree by
# .ci/run, packaging/reproduce, the package checks and the suite's
# configure). The Linux ones come from packaging/architectures, as
# cmake/architecture.cmake, its one reader, prints its lines.

# architectures [SHIPS]: the lines of packaging/architectures, those whose
# ships column is SHIPS ("packages" or "proven") where it is given. It fails
# for any other SHIPS, and where no line is left: a loop over its lines
# never runs zero times without a word.
architectures() {
  local lines
  case ${1:-} in
    '' | packages | proven) ;;
    *) echo "architectures: no ships column is \"$1\", only packages or proven" >&2; return 1 ;;
  esac
  lines=$(cmake -P cmake/architecture.cmake | awk -v ships="${1:-}" 'ships == "" || $5 == ships')
  [ -n "$lines" ] || { echo "architectures: packaging/architectures has no line${1:+ that ships $1}" >&2; return 1; }
  printf '%s\n' "$lines"
}

# architecture DEBIAN: that architecture's line.
architecture() {
  cmake -P cmake/architecture.cmake | awk -v debian="$1" '$1 == debian'
}

# shipped VERSION: one line for each target that ships packages: its
# workflow preset, the TOMBNOVELES_ARCH that the preset takes ("-" for
# none), its folder, and its packages.
shipped() {
  local version=$1 debian processor lines
  lines=$(architectures packages) || return 1
  while read -r debian _ processor _; do
    echo "linux $debian build-linux-$debian tombnoveles_${version}_$debian.deb" \
      "tombnoveles-$version-Linux-$processor.tar.gz"
  done <<<"$lines"
  echo "windows - build-windows tombnoveles-$version-win64.zip"
  echo "web - build-web tombnoveles-$version-web.zip"
}

# with_arch ARCH COMMAND...: COMMAND with TOMBNOVELES_ARCH=ARCH, or as it
# is where ARCH is "-".
with_arch() {
  local arch=$1
  shift
  if [ "$arch" = - ]; then
    "$@"
  else
    TOMBNOVELES_ARCH=$arch "$@"
  fi
}
