# Read by cpack before it builds any package. Every time stamp in the packages is the time of the
# last commit (SOURCE_DATE_EPOCH), unless the caller chose one: two builds of a commit give the
# same bytes.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  execute_process(
    COMMAND git -C ${CMAKE_CURRENT_LIST_DIR} log -1 --format=%ct
    OUTPUT_VARIABLE commit_time OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE git_failed ERROR_QUIET)
  if(git_failed EQUAL 0 AND commit_time)
    set(ENV{SOURCE_DATE_EPOCH} ${commit_time})
  endif()
endif()
# A ZIP stores its times as local times: in UTC, whatever the builder's time zone.
set(ENV{TZ} UTC)
