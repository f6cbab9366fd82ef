# The console layer's tests that hold on every platform (the window's layout, what is written of
# the program's text and held back), built for Windows with GoogleTest from Debian's sources, so
# that they run under wine as they run natively. The tests of tests/windows run the executable.
option(LICZYDLAK_WINDOWS_TESTS "Build the console layer's platform-free tests for Windows" OFF)
if(NOT LICZYDLAK_WINDOWS_TESTS)
  return()
endif()
set(GOOGLETEST_SOURCES /usr/src/googletest/googletest CACHE PATH "GoogleTest's sources")
add_subdirectory(${GOOGLETEST_SOURCES} googletest EXCLUDE_FROM_ALL)
add_executable(windows_console_tests
  tests/console/window/shown_window_test.cpp
  tests/console/window/window_layout_test.cpp
)
target_include_directories(windows_console_tests PRIVATE tests/support)
target_link_libraries(windows_console_tests PRIVATE liczydlak_console gtest_main)
target_link_options(windows_console_tests PRIVATE -static)
