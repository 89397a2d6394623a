# The lines of packaging/architectures, without its comments, each with
# its fields separated by single blanks, as the list OUT in the caller's
# scope. The one reader of that file: the functions below, and the scripts
# through `cmake -P` (at the end of this file).
function(tombnoveles_architecture_lines out)
  file(STRINGS ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../packaging/architectures lines REGEX "^[^#]")
  set(found "")
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    string(REGEX REPLACE "[ \t]+" " " line "${line}")
    if(line)
      list(APPEND found "${line}")
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# tombnoveles_architecture(DEBIAN): the line of packaging/architectures for
# the Debian architecture DEBIAN, as the variables tombnoveles_triplet,
# tombnoveles_processor, tombnoveles_qemu, tombnoveles_ships and
# tombnoveles_packages (a list) in the caller's scope, and
# tombnoveles_native: whether the processor is this machine's; stops,
# naming the architectures listed, where it has none.
function(tombnoveles_architecture debian)
  tombnoveles_architecture_lines(lines)
  set(listed "")
  foreach(line IN LISTS lines)
    string(REPLACE " " ";" fields "${line}")
    list(GET fields 0 name)
    list(APPEND listed ${name})
    if(name STREQUAL debian)
      list(GET fields 1 triplet)
      list(GET fields 2 processor)
      list(GET fields 3 qemu)
      list(GET fields 4 ships)
      list(SUBLIST fields 5 -1 packages)
      set(tombnoveles_triplet ${triplet} PARENT_SCOPE)
      set(tombnoveles_processor ${processor} PARENT_SCOPE)
      set(tombnoveles_qemu ${qemu} PARENT_SCOPE)
      set(tombnoveles_ships ${ships} PARENT_SCOPE)
      set(tombnoveles_packages ${packages} PARENT_SCOPE)
      if(processor STREQUAL CMAKE_HOST_SYSTEM_PROCESSOR)
        set(tombnoveles_native TRUE PARENT_SCOPE)
      else()
        set(tombnoveles_native FALSE PARENT_SCOPE)
      endif()
      return()
    endif()
  endforeach()
  list(JOIN listed " " listed)
  message(FATAL_ERROR "TOMBNOVELES_ARCH names the Debian architecture to build for, one of "
          "packaging/architectures: ${listed}; it is \"${debian}\"")
endfunction()

# tombnoveles_architecture_tool(VARIABLE TOOL DEBIAN): VARIABLE, the full path
# of TOOL (the architecture's compiler, or the qemu that runs its programs),
# as tombnoveles_architecture(DEBIAN) has read its line; where it is not on
# PATH, stops and says what to install: the packages of the line (a foreign
# library, NAME:ARCH, after dpkg --add-architecture ARCH) and qemu-user, or,
# on a machine of that processor, the system's own g++.
function(tombnoveles_architecture_tool variable tool debian)
  find_program(found ${tool} NO_CACHE)
  if(found)
    set(${variable} ${found} PARENT_SCOPE)
    return()
  endif()
  if(tombnoveles_native)
    set(install "apt-get install g++")
  else()
    set(packages ${tombnoveles_packages} qemu-user)
    set(foreign ${packages})
    list(FILTER foreign INCLUDE REGEX ":")
    list(TRANSFORM foreign REPLACE "^.*:" "")
    list(REMOVE_DUPLICATES foreign)
    set(install "")
    foreach(arch IN LISTS foreign)
      string(APPEND install "dpkg --add-architecture ${arch} && ")
    endforeach()
    if(foreign)
      string(APPEND install "apt-get update && ")
    endif()
    list(JOIN packages " " packages)
    string(APPEND install "apt-get install ${packages}")
  endif()
  message(FATAL_ERROR "${tool} is not found on PATH, which the build for ${debian} "
          "(packaging/architectures) needs. On Debian or Ubuntu, as root: ${install}")
endfunction()

# Run as a script, `cmake -P cmake/architecture.cmake`: prints those lines,
# one each, for packaging/targets.sh and lint/texts.py.
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  tombnoveles_architecture_lines(lines)
  list(JOIN lines "\n" printed)
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${printed}")
endif()
