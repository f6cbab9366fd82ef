# add_test_needing(NAME NEEDS what... COMMAND command...): a test that reports itself skipped,
# saying why, where what it needs is missing (tests/support/needs.sh).
set(LICZYDLAK_NEEDS ${CMAKE_CURRENT_LIST_DIR}/needs.sh)
function(add_test_needing name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "NEEDS;COMMAND")
  add_test(NAME ${name} COMMAND ${LICZYDLAK_NEEDS} ${arg_NEEDS} -- ${arg_COMMAND})
  set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77)
endfunction()
