# Install rules: the executable with its man page, desktop entry, icons and software-centre
# listing, each where a freedesktop system looks for it. The distributions' packages are built of
# them by their own tools (debian/, packaging/rpm/).
include(GNUInstallDirs)
# Directories the install creates get the usual 755, whatever the umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(LICZYDLAK_MAINTAINER "Liczydlak maintainers <liczydlak@example.org>"
    CACHE STRING "Publisher of the Windows installer")

set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/cpack_source_date.cmake)

# The Windows packages are set up with the rest of the Windows build (cmake/windows.cmake).
if(WIN32)
  return()
endif()

install(TARGETS liczydlak RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

option(LICZYDLAK_PACKAGE "Building a distribution's package: insist on every file it holds" OFF)

set(packaging ${PROJECT_SOURCE_DIR}/packaging)
set(generated ${PROJECT_BINARY_DIR}/packaging)
set(icon_sizes 16 32 48 64 128 256)

configure_file(${packaging}/liczydlak.1.in ${generated}/liczydlak.1 @ONLY)

# gzip -n keeps the name and time stamp out of the archive, so the package builds reproducibly.
set(compressed ${generated}/liczydlak.1.gz ${generated}/changelog.gz)
add_custom_command(
  OUTPUT ${compressed}
  COMMAND gzip -9nc ${generated}/liczydlak.1 > ${generated}/liczydlak.1.gz
  COMMAND gzip -9nc ${packaging}/changelog > ${generated}/changelog.gz
  DEPENDS ${generated}/liczydlak.1 ${packaging}/changelog
  VERBATIM)

if(LICZYDLAK_PACKAGE)
  find_program(RSVG_CONVERT rsvg-convert REQUIRED)
else()
  find_program(RSVG_CONVERT rsvg-convert)
endif()
set(icons)
if(RSVG_CONVERT)
  foreach(size IN LISTS icon_sizes)
    set(png ${generated}/icons/${size}x${size}/liczydlak.png)
    # Ninja makes an output's folder on its own; the Makefile generators do not.
    add_custom_command(
      OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${generated}/icons/${size}x${size}
      COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${packaging}/liczydlak.svg
      DEPENDS ${packaging}/liczydlak.svg
      VERBATIM)
    list(APPEND icons ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
else()
  message(STATUS "rsvg-convert not found: the PNG icons are left out")
endif()
add_custom_target(liczydlak_packaging_files ALL DEPENDS ${compressed} ${icons})

install(FILES ${generated}/liczydlak.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${packaging}/liczydlak.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# Software centres look for a listing under its component's id, which the file itself names.
file(STRINGS ${packaging}/liczydlak.metainfo.xml id_line REGEX "<id>")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${packaging}/liczydlak.metainfo.xml)
string(REGEX REPLACE ".*<id>(.*)</id>.*" "\\1" component_id "${id_line}")
install(FILES ${packaging}/liczydlak.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
        RENAME ${component_id}.metainfo.xml)
install(FILES ${packaging}/liczydlak.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${packaging}/copyright ${generated}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
