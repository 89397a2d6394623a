# tombnoveles_architecture(DEBIAN): the line of packaging/architectures for
# the Debian architecture DEBIAN, as the variables tombnoveles_triplet,
# tombnoveles_processor, tombnoveles_qemu and tombnoveles_ships in the
# caller's scope; stops, naming the architectures listed, where it has none.
function(tombnoveles_architecture debian)
  file(STRINGS ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../packaging/architectures lines REGEX "^[^#]")
  set(listed "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "[ \t]+" ";" fields "${line}")
    list(GET fields 0 name)
    list(APPEND listed ${name})
    if(name STREQUAL debian)
      list(GET fields 1 triplet)
      list(GET fields 2 processor)
      list(GET fields 3 qemu)
      list(GET fields 4 ships)
      set(tombnoveles_triplet ${triplet} PARENT_SCOPE)
      set(tombnoveles_processor ${processor} PARENT_SCOPE)
      set(tombnoveles_qemu ${qemu} PARENT_SCOPE)
      set(tombnoveles_ships ${ships} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  list(JOIN listed " " listed)
  message(FATAL_ERROR "TOMBNOVELES_ARCH names the Debian architecture to build for, one of "
          "packaging/architectures: ${listed}; it is \"${debian}\"")
endfunction()
