# tombnoveles_dialogue(): writes the entries of tests/dialogue.txt out for
# each of their readers, into the build's dialogue/ folder:
#   dialogue_texts.hpp  for C++: kOpeningText, kCountText and so on, each
#                       entry's name in camel case, as C string literals;
#   dialogue.json       for JavaScript: an object of the entries by name;
#   worked-run.in, worked-run.out   the worked run's bytes, for the scripts.
# `worked-out` is written with its {NAME} and {element I} filled in.
function(tombnoveles_dialogue)
  set(fixture ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/dialogue.txt)
  set(dir ${PROJECT_BINARY_DIR}/dialogue)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${fixture})
  file(STRINGS ${fixture} lines REGEX "^[^#]")
  set(names "")
  foreach(line IN LISTS lines)
    # A text is written as it stands into C and JSON string literals, so it
    # holds no quote, no backslash but that of \n, and no semicolon (which
    # CMake would take for a list's).
    if(NOT line MATCHES "^([a-z-]+) +([^ \"\\;][^\"\\;]*(\\\\n[^\"\\;]*)*)$")
      message(FATAL_ERROR "${fixture}: not a NAME and a plain TEXT: ${line}")
    endif()
    list(APPEND names ${CMAKE_MATCH_1})
    set(text_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
  endforeach()
  while(text_worked-out MATCHES "{([a-z-]+)( ([0-9]+))?}")
    set(reference "${CMAKE_MATCH_0}")
    set(value "${text_${CMAKE_MATCH_1}}")
    if(NOT DEFINED text_${CMAKE_MATCH_1})
      message(FATAL_ERROR "${fixture}: worked-out names ${reference}, which it does not have")
    endif()
    string(REPLACE "%d" "${CMAKE_MATCH_3}" value "${value}")
    string(REPLACE "${reference}" "${value}" text_worked-out "${text_worked-out}")
  endwhile()

  set(header "// Written by tests/dialogue.cmake from tests/dialogue.txt.\n#pragma once\n")
  set(json "")
  foreach(name IN LISTS names)
    string(REPLACE "-" ";" words "${name}")
    set(camel "")
    foreach(word IN LISTS words)
      string(SUBSTRING "${word}" 0 1 first)
      string(SUBSTRING "${word}" 1 -1 rest)
      string(TOUPPER "${first}" first)
      string(APPEND camel "${first}${rest}")
    endforeach()
    string(APPEND header "constexpr char k${camel}Text[] = \"${text_${name}}\";\n")
    string(APPEND json "${json_comma}\n  \"${name}\": \"${text_${name}}\"")
    set(json_comma ",")
  endforeach()
  file(CONFIGURE OUTPUT ${dir}/dialogue_texts.hpp CONTENT "${header}" @ONLY)
  file(CONFIGURE OUTPUT ${dir}/dialogue.json CONTENT "{${json}\n}\n" @ONLY)
  foreach(run in out)
    string(REPLACE "\\n" "\n" bytes "${text_worked-${run}}")
    file(CONFIGURE OUTPUT ${dir}/worked-run.${run} CONTENT "${bytes}" @ONLY)
  endforeach()
endfunction()
