# Run by CPack after it has made the packages of one generator
# (CPACK_POST_BUILD_SCRIPTS): a .deb must depend on the C library and the
# C++ library with the versions that dpkg-shlibdeps reads from them. CPack
# makes a .deb without them, and says nothing, where dpkg-shlibdeps fails
# or finds nothing.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  execute_process(COMMAND dpkg-deb -f ${deb} Depends OUTPUT_VARIABLE depends
                  OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc)
  foreach(library libc6 libstdc\\+\\+6)
    if(NOT rc EQUAL 0 OR NOT depends MATCHES "(^|, )${library} \\(>= [0-9][^)]*\\)")
      string(REPLACE "\\" "" library "${library}")
      message(FATAL_ERROR "${deb} does not depend on ${library} with a version: Depends: "
              "\"${depends}\" (dpkg-shlibdeps gave it no more)")
    endif()
  endforeach()
  message(STATUS "${deb}: Depends: ${depends}")
endforeach()
