# Unpacks a package afresh into DIR, as its user does: a .deb with dpkg-deb,
# a tarball or a zip as it stands. The package tests and the suite's tests
# of the unpacked program then read DIR.
# cmake -DPACKAGE=... -DDIR=... -P unpack.cmake
if(NOT EXISTS "${PACKAGE}")
  message(FATAL_ERROR "${PACKAGE} is not there: the workflow's package step makes it, before this test step")
endif()
file(REMOVE_RECURSE "${DIR}")
file(MAKE_DIRECTORY "${DIR}")
if(PACKAGE MATCHES "\\.deb$")
  execute_process(COMMAND dpkg-deb -x "${PACKAGE}" "${DIR}" COMMAND_ERROR_IS_FATAL ANY)
else()
  file(ARCHIVE_EXTRACT INPUT "${PACKAGE}" DESTINATION "${DIR}")
endif()
message(STATUS "${PACKAGE}: unpacked into ${DIR}")
