# docs/terminals.md has a row for every emulator of the real-terminal tests, and every row is one
# of them, in the same order: the table is written from their results, and a row without an
# emulator would tell of a run that no test makes.
#   cmake -DEMULATORS=tests/real_terminals/emulators.tsv -DTABLE=docs/terminals.md -P this
file(STRINGS ${EMULATORS} rows REGEX "^[^#]")
set(tested "")
foreach(row IN LISTS rows)
  string(REGEX REPLACE "\t.*" "" name "${row}")
  list(APPEND tested ${name})
endforeach()
file(STRINGS ${TABLE} lines REGEX "^\\| ")
list(POP_FRONT lines)  # the heading's row
set(listed "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^\\| ([^ |]+) .*" "\\1" name "${line}")
  list(APPEND listed ${name})
endforeach()
if(NOT tested STREQUAL listed)
  foreach(name IN LISTS tested)
    if(NOT name IN_LIST listed)
      message(SEND_ERROR "${name} is in emulators.tsv but has no row in docs/terminals.md")
    endif()
  endforeach()
  foreach(name IN LISTS listed)
    if(NOT name IN_LIST tested)
      message(SEND_ERROR "docs/terminals.md has a row for ${name}, which the real-terminal tests do not run")
    endif()
  endforeach()
  message(FATAL_ERROR "docs/terminals.md lists [${listed}], the tests [${tested}]: "
                      "scripts/terminals_table.py writes it again from a run of the real-terminal tests")
endif()
list(LENGTH tested count)
message(STATUS "docs/terminals.md: a row for each of the ${count} emulators")
