# The source release: exactly the files of the commit that is checked out
# (HEAD), as git holds them, and .tarball-version, which holds VERSION
# (packaging/version.cmake reads it where there is no git), under
# tombnoveles-VERSION/ in one tarball, with its SHA256SUMS beside it. Where
# the work tree differs from that commit, it names the files that differ and
# makes nothing: a release of HEAD would not be what was checked.
#
# git archive writes it: every entry in the commit's order, every folder
# once, the commit's time, owner root, mode 0755 for folders and for files
# that git marks executable and 0644 for the rest (tar.umask 0022, whatever
# the builder's), and a pax header that names the commit (git
# get-tar-commit-id reads it); gzip -n leaves the time and name out of its
# own header. So the same commit makes the same bytes in every build, and
# building from it needs no git.
#
# cmake -DSOURCE=TREE -DFOLDER=FOLDER -DVERSION=VERSION -DGIT=GIT -P source-release.cmake
execute_process(COMMAND ${GIT} -C ${SOURCE} status --porcelain --untracked-files=no
                OUTPUT_VARIABLE changed OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
if(changed)
  string(REGEX REPLACE "(^|\n)...([^\n]*)" "\\1\\2" changed "${changed}")
  string(REPLACE "\n" ", " changed "${changed}")
  message(FATAL_ERROR "The source release: the work tree differs from HEAD in ${changed}: the release "
          "holds the commit, so commit them first (or stash them), then make it again")
endif()
find_program(GZIP gzip)
if(NOT GZIP)
  message(FATAL_ERROR "The source release needs gzip (Debian: apt-get install gzip)")
endif()
set(top tombnoveles-${VERSION})
file(REMOVE_RECURSE ${FOLDER}/version)
file(WRITE ${FOLDER}/version/.tarball-version "${VERSION}\n")
file(CHMOD ${FOLDER}/version/.tarball-version PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
execute_process(
  COMMAND ${GIT} -C ${SOURCE} -c tar.umask=0022 archive --format=tar --prefix=${top}/
          --add-file=${FOLDER}/version/.tarball-version HEAD
  COMMAND ${GZIP} -9n
  OUTPUT_FILE ${FOLDER}/${top}.tar.gz COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE_RECURSE ${FOLDER}/version)
file(SHA256 ${FOLDER}/${top}.tar.gz sum)
file(WRITE ${FOLDER}/SHA256SUMS "${sum}  ${top}.tar.gz\n")
message(STATUS "The source release: ${FOLDER}/${top}.tar.gz")
