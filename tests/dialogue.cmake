# The fixture, tests/dialogue.json: what the program says, its exit statuses,
# the bounds it keeps, the answers that the texts give as examples of the
# answer rule (each with the number it gives, or null where it is refused)
# and two whole runs, each of what standard input holds and of what the
# program writes for it: a list of texts, where ["NAME"] stands for the entry
# NAME and ["element", I] for element I's prompt.
#
# tombnoveles_fixture(VARIABLE): the fixture's JSON text, in VARIABLE.
#
# tombnoveles_dialogue(): writes it out for each of its readers, into the
# build's dialogue/ folder:
#   dialogue_texts.hpp  for C++: kOpeningText, kCountText and so on, each
#                       entry's name in camel case, as C string literals, the
#                       numbers (kCountMax and so on) as ints, each run's
#                       bytes (kWorkedInText, kWorkedOutText, ...), and
#                       kAnswers, the answers as {line, accepted, value};
#   dialogue.json       for JavaScript and Python: the fixture with each run
#                       as two entries of its bytes, NAME-in and NAME-out;
#   NAME-run.in, NAME-run.out   each run's bytes, for the scripts.
function(tombnoveles_fixture variable)
  set(fixture ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/dialogue.json)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${fixture})
  file(READ ${fixture} json)
  set(${variable} "${json}" PARENT_SCOPE)
endfunction()

# Text as the body of a C (and JSON) string literal.
function(tombnoveles_literal variable text)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  string(REPLACE "\n" "\\n" text "${text}")
  string(REPLACE "\r" "\\r" text "${text}")
  string(REPLACE "\t" "\\t" text "${text}")
  set(${variable} "${text}" PARENT_SCOPE)
endfunction()

function(tombnoveles_dialogue)
  tombnoveles_fixture(json)
  set(dir ${PROJECT_BINARY_DIR}/dialogue)
  # Each run's bytes: its output's texts, the entries named filled in.
  string(JSON runs GET "${json}" runs)
  string(JSON last_run LENGTH "${runs}")
  math(EXPR last_run "${last_run} - 1")
  set(flat "${json}")
  string(JSON flat REMOVE "${flat}" runs)
  foreach(r RANGE ${last_run})
    string(JSON run MEMBER "${runs}" ${r})
    string(JSON in GET "${runs}" ${run} in)
    string(JSON pieces GET "${runs}" ${run} out)
    string(JSON last_piece LENGTH "${pieces}")
    math(EXPR last_piece "${last_piece} - 1")
    set(out "")
    foreach(p RANGE ${last_piece})
      string(JSON type TYPE "${pieces}" ${p})
      if(type STREQUAL "STRING")
        string(JSON piece GET "${pieces}" ${p})
      else()
        string(JSON name GET "${pieces}" ${p} 0)
        string(JSON piece GET "${json}" ${name})
        string(JSON arguments LENGTH "${pieces}" ${p})
        if(arguments EQUAL 2)
          string(JSON number GET "${pieces}" ${p} 1)
          string(REPLACE "%d" "${number}" piece "${piece}")
        endif()
      endif()
      string(APPEND out "${piece}")
    endforeach()
    foreach(stream in out)
      file(CONFIGURE OUTPUT ${dir}/${run}-run.${stream} CONTENT "${${stream}}" @ONLY)
      tombnoveles_literal(literal "${${stream}}")
      string(JSON flat SET "${flat}" "${run}-${stream}" "\"${literal}\"")
    endforeach()
  endforeach()
  file(CONFIGURE OUTPUT ${dir}/dialogue.json CONTENT "${flat}\n" @ONLY)

  # The header: every entry but the answers, then the answers.
  set(header "// Written by tests/dialogue.cmake from tests/dialogue.json.\n#pragma once\n")
  string(JSON last LENGTH "${flat}")
  math(EXPR last "${last} - 1")
  foreach(i RANGE ${last})
    string(JSON name MEMBER "${flat}" ${i})
    string(JSON type TYPE "${flat}" ${name})
    string(REPLACE "-" ";" words "${name}")
    set(camel "")
    foreach(word IN LISTS words)
      string(SUBSTRING "${word}" 0 1 first)
      string(SUBSTRING "${word}" 1 -1 rest)
      string(TOUPPER "${first}" first)
      string(APPEND camel "${first}${rest}")
    endforeach()
    string(JSON value GET "${flat}" ${name})
    if(type STREQUAL "NUMBER")
      string(APPEND header "constexpr int k${camel} = ${value};\n")
    elseif(type STREQUAL "STRING")
      tombnoveles_literal(literal "${value}")
      string(APPEND header "constexpr char k${camel}Text[] = \"${literal}\";\n")
    endif()
  endforeach()
  string(APPEND header "struct FixtureAnswer {\n    const char* line;\n    bool accepted;\n    int value;\n};\n"
         "constexpr FixtureAnswer kAnswers[] = {\n")
  string(JSON answers GET "${json}" answers)
  string(JSON last LENGTH "${answers}")
  math(EXPR last "${last} - 1")
  foreach(i RANGE ${last})
    string(JSON line GET "${answers}" ${i} 0)
    string(JSON type TYPE "${answers}" ${i} 1)
    tombnoveles_literal(line "${line}")
    if(type STREQUAL "NULL")
      string(APPEND header "    {\"${line}\", false, 0},\n")
    else()
      string(JSON given GET "${answers}" ${i} 1)
      string(APPEND header "    {\"${line}\", true, ${given}},\n")
    endif()
  endforeach()
  string(APPEND header "};\n")
  file(CONFIGURE OUTPUT ${dir}/dialogue_texts.hpp CONTENT "${header}" @ONLY)
endfunction()
