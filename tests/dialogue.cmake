# The fixture, tests/dialogue.txt: what the program says, its bounds and its
# runs.
#
# tombnoveles_fixture(): its entries, as the variables
# tombnoveles_fixture_names (their names, in order) and tombnoveles_fixture_NAME
# (each one's text, a run's output with its {NAME} and {element I} filled
# in) in the caller's scope; and its answers, as tombnoveles_fixture_answers
# (the lines) and tombnoveles_fixture_gives (for each, its number or
# "refused").
#
# tombnoveles_dialogue(): writes the entries out for each of their readers,
# into the build's dialogue/ folder:
#   dialogue_texts.hpp  for C++: kOpeningText, kCountText and so on, each
#                       entry's name in camel case, as C string literals, the
#                       numbers (kCountMax and so on) as ints, and kAnswers,
#                       the answers as {line, accepted, value};
#   dialogue.json       for JavaScript and Python: an object of the entries
#                       by name, the numbers as numbers, and "answers": a
#                       list of [line, number], the number null where the
#                       line is refused;
#   NAME-run.in, NAME-run.out   each run's bytes, for the scripts.
function(tombnoveles_fixture)
  set(fixture ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/dialogue.txt)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${fixture})
  file(STRINGS ${fixture} lines REGEX "^[^#]")
  set(names "")
  set(answers "")
  set(gives "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^answer +\\[([^]\"\\;]+)\\] +(-?[0-9]+|refused)$")
      list(APPEND answers "${CMAKE_MATCH_1}")
      list(APPEND gives "${CMAKE_MATCH_2}")
      continue()
    elseif(line MATCHES "^answer ")
      message(FATAL_ERROR "${fixture}: not an answer between [ and ], then a number or refused: ${line}")
    endif()
    # A text is written as it stands into C and JSON string literals, so it
    # holds no quote, no backslash but that of \n, and no semicolon (which
    # CMake would take for a list's).
    if(NOT line MATCHES "^([a-z-]+) +([^ \"\\;][^\"\\;]*(\\\\n[^\"\\;]*)*)$")
      message(FATAL_ERROR "${fixture}: not a NAME and a plain TEXT: ${line}")
    endif()
    list(APPEND names ${CMAKE_MATCH_1})
    set(text_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
  endforeach()
  foreach(name IN LISTS names)
    set(text "${text_${name}}")
    if(name MATCHES "-out$")
      while(text MATCHES "{([a-z-]+)( ([0-9]+))?}")
        set(reference "${CMAKE_MATCH_0}")
        if(NOT DEFINED text_${CMAKE_MATCH_1})
          message(FATAL_ERROR "${fixture}: ${name} names ${reference}, which it does not have")
        endif()
        string(REPLACE "%d" "${CMAKE_MATCH_3}" value "${text_${CMAKE_MATCH_1}}")
        string(REPLACE "${reference}" "${value}" text "${text}")
      endwhile()
    endif()
    set(tombnoveles_fixture_${name} "${text}" PARENT_SCOPE)
  endforeach()
  set(tombnoveles_fixture_names ${names} PARENT_SCOPE)
  set(tombnoveles_fixture_answers "${answers}" PARENT_SCOPE)
  set(tombnoveles_fixture_gives "${gives}" PARENT_SCOPE)
endfunction()

function(tombnoveles_dialogue)
  tombnoveles_fixture()
  set(dir ${PROJECT_BINARY_DIR}/dialogue)
  set(header "// Written by tests/dialogue.cmake from tests/dialogue.txt.\n#pragma once\n")
  set(json "")
  set(json_comma "")
  foreach(name IN LISTS tombnoveles_fixture_names)
    set(text "${tombnoveles_fixture_${name}}")
    string(REPLACE "-" ";" words "${name}")
    set(camel "")
    foreach(word IN LISTS words)
      string(SUBSTRING "${word}" 0 1 first)
      string(SUBSTRING "${word}" 1 -1 rest)
      string(TOUPPER "${first}" first)
      string(APPEND camel "${first}${rest}")
    endforeach()
    if(text MATCHES "^-?[0-9]+$")
      string(APPEND header "constexpr int k${camel} = ${text};\n")
      string(APPEND json "${json_comma}\n  \"${name}\": ${text}")
    else()
      string(APPEND header "constexpr char k${camel}Text[] = \"${text}\";\n")
      string(APPEND json "${json_comma}\n  \"${name}\": \"${text}\"")
    endif()
    set(json_comma ",")
    if(name MATCHES "^(.+)-(in|out)$")
      string(REPLACE "\\n" "\n" bytes "${text}")
      file(CONFIGURE OUTPUT ${dir}/${CMAKE_MATCH_1}-run.${CMAKE_MATCH_2} CONTENT "${bytes}" @ONLY)
    endif()
  endforeach()
  string(APPEND header "struct FixtureAnswer {\n    const char* line;\n    bool accepted;\n    int value;\n};\n"
         "constexpr FixtureAnswer kAnswers[] = {\n")
  string(APPEND json ",\n  \"answers\": [")
  set(json_comma "")
  foreach(answer given IN ZIP_LISTS tombnoveles_fixture_answers tombnoveles_fixture_gives)
    if(given STREQUAL "refused")
      string(APPEND header "    {\"${answer}\", false, 0},\n")
      string(APPEND json "${json_comma}\n    [\"${answer}\", null]")
    else()
      string(APPEND header "    {\"${answer}\", true, ${given}},\n")
      string(APPEND json "${json_comma}\n    [\"${answer}\", ${given}]")
    endif()
    set(json_comma ",")
  endforeach()
  string(APPEND header "};\n")
  string(APPEND json "\n  ]")
  file(CONFIGURE OUTPUT ${dir}/dialogue_texts.hpp CONTENT "${header}" @ONLY)
  file(CONFIGURE OUTPUT ${dir}/dialogue.json CONTENT "{${json}\n}\n" @ONLY)
endfunction()
