# The shipped targets and the Linux architectures, as the scripts that
# build, check and rebuild them read them (sourced by .ci/run,
# packaging/check and packaging/reproduce, from the source tree). The Linux
# ones come from packaging/architectures, as cmake/architecture.cmake, its
# one reader, prints its lines.

# architectures [SHIPS]: the lines of packaging/architectures, those whose
# ships column is SHIPS ("packages" or "proven") where it is given.
architectures() {
  cmake -P cmake/architecture.cmake | awk -v ships="${1:-}" 'ships == "" || $5 == ships'
}

# architecture DEBIAN: that architecture's line.
architecture() {
  cmake -P cmake/architecture.cmake | awk -v debian="$1" '$1 == debian'
}

# shipped VERSION: one line for each target that ships packages: its
# workflow preset, the TOMBNOVELES_ARCH that the preset takes ("-" for
# none), its folder, and its packages.
shipped() {
  local version=$1 debian processor
  while read -r debian _ processor _; do
    echo "linux $debian build-linux-$debian tombnoveles_${version}_$debian.deb" \
      "tombnoveles-$version-Linux-$processor.tar.gz"
  done < <(architectures packages)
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
