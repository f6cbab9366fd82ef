# Read by cpack before it builds any package. Every time stamp in the packages is the time of the
# last commit (SOURCE_DATE_EPOCH), unless the caller chose one: two builds of a commit give the
# same bytes. A source tarball has no .git, but git archive wrote the commit's time into
# cmake/commit_time.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/commit_time commit_time LIMIT_COUNT 1)
  if(NOT commit_time MATCHES "^[0-9]+$")
    execute_process(
      COMMAND git -C ${CMAKE_CURRENT_LIST_DIR} log -1 --format=%ct
      OUTPUT_VARIABLE commit_time OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
  if(commit_time MATCHES "^[0-9]+$")
    set(ENV{SOURCE_DATE_EPOCH} ${commit_time})
  endif()
endif()
# A ZIP stores its times as local times: in UTC, whatever the builder's time zone.
set(ENV{TZ} UTC)
