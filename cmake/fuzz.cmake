# libFuzzer targets: the three readers checked against the C library's conversions, the whole
# dialogue on arbitrary input, the layout of the window's text at any size, and what comes from
# outside besides: the keys the terminal sends and the command line. Built by the fuzz preset, which
# instruments every library with -fsanitize=fuzzer-no-link,address,undefined; only the targets
# link libFuzzer itself.
option(LICZYDLAK_FUZZ "Build the libFuzzer targets (needs clang)" OFF)

# Each fuzz/NAME_fuzz.cpp is a target, fuzz_NAME, and scripts/robustness.sh runs each the same way.
if(LICZYDLAK_FUZZ)
  file(GLOB fuzz_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/*_fuzz.cpp)
  foreach(source ${fuzz_sources})
    get_filename_component(target ${source} NAME_WE)
    string(REGEX REPLACE "_fuzz$" "" target ${target})
    add_executable(fuzz_${target} ${source})
    target_include_directories(fuzz_${target} PRIVATE fuzz)
    target_link_libraries(fuzz_${target} PRIVATE liczydlak_dialogue)
    target_link_options(fuzz_${target} PRIVATE -fsanitize=fuzzer)
  endforeach()
  target_sources(fuzz_command_line PRIVATE src/command_line.cpp)
  target_compile_definitions(fuzz_command_line
    PRIVATE $<TARGET_PROPERTY:liczydlak,COMPILE_DEFINITIONS>)
endif()
