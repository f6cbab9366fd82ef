# The Windows console build: the Win32 console seam, a self-contained executable, and its
# resources (version record and icon).
enable_language(RC)

target_sources(liczydlak_console PRIVATE src/console/win32/terminal.cpp)

# Only system DLLs at run time: the C++ runtime and libgcc are linked in. Stripped, as shipped,
# and with no link time in the header, so that two builds give the same bytes.
target_link_options(liczydlak PRIVATE -static -s -Wl,--no-insert-timestamp)

# The icon, from the same drawing as the Linux icons, rendered at the sizes the shell asks for.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
find_program(ICOTOOL icotool REQUIRED)
set(icon_svg ${PROJECT_SOURCE_DIR}/packaging/liczydlak.svg)
set(icon_ico ${CMAKE_CURRENT_BINARY_DIR}/liczydlak.ico)
set(icon_pngs)
foreach(size 16 24 32 48 256)
  set(png ${CMAKE_CURRENT_BINARY_DIR}/icon/liczydlak-${size}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/icon
    COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${icon_svg}
    DEPENDS ${icon_svg}
    VERBATIM)
  list(APPEND icon_pngs ${png})
endforeach()
# The largest size is stored as PNG, as the shell expects; the small ones as bitmaps.
list(POP_BACK icon_pngs large_png)
add_custom_command(OUTPUT ${icon_ico}
  COMMAND ${ICOTOOL} --create --output=${icon_ico} ${icon_pngs} --raw=${large_png}
  DEPENDS ${icon_pngs} ${large_png}
  VERBATIM)

# The version record carries the project's version; the script names the icon by its path.
set(resource_script ${CMAKE_CURRENT_BINARY_DIR}/liczydlak.rc)
configure_file(src/windows/liczydlak.rc.in ${resource_script} @ONLY)
set_source_files_properties(${resource_script} PROPERTIES OBJECT_DEPENDS ${icon_ico})
target_sources(liczydlak PRIVATE ${resource_script})

include(cmake/windows_packaging.cmake)
include(cmake/windows_tests.cmake)
