# Run by CPack after it has made the packages of one generator
# (CPACK_POST_BUILD_SCRIPTS): packaging/reproducible.py makes them the same
# to the byte in every build of the same source, and writes SHA256SUMS for
# the packages that the build made in the folder where CPack puts them.
execute_process(
  COMMAND ${CPACK_TOMBNOVELES_PYTHON} ${CPACK_TOMBNOVELES_SOURCE_DIR}/packaging/reproducible.py
          ${CPACK_PACKAGE_DIRECTORY} ${CPACK_GENERATOR} ${CPACK_PACKAGE_FILES}
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "packaging/reproducible.py failed: ${rc}")
endif()
