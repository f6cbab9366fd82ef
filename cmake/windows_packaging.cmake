# What a Windows user downloads: a ZIP to unpack anywhere and an installer, both holding the
# executable beside a short Polish guide and the copyright, as text files with CR LF line ends.
set(generated ${PROJECT_BINARY_DIR}/packaging)
configure_file(packaging/windows/CZYTAJ.txt.in ${generated}/CZYTAJ.txt @ONLY NEWLINE_STYLE CRLF)
configure_file(packaging/copyright ${generated}/copyright.txt @ONLY NEWLINE_STYLE CRLF)

install(TARGETS liczydlak RUNTIME DESTINATION .)
install(FILES ${generated}/CZYTAJ.txt ${generated}/copyright.txt DESTINATION .)

set(CPACK_GENERATOR ZIP NSIS)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_VENDOR "${LICZYDLAK_MAINTAINER}")
set(CPACK_PACKAGE_INSTALL_DIRECTORY Liczydlak)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Liczydlak)
# The staged files get the commit's time before they are packed.
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/source_date_files.cmake)

# The installer comes from the project's own NSIS script (packaging/windows/NSIS.template.in).
set(CPACK_MODULE_PATH ${PROJECT_SOURCE_DIR}/packaging/windows)
set(CPACK_NSIS_PACKAGE_NAME Liczydlak)
set(CPACK_NSIS_DISPLAY_NAME Liczydlak)
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_INSTALLED_ICON_NAME liczydlak.exe)
set(CPACK_NSIS_UNINSTALL_NAME odinstaluj)
set(CPACK_NSIS_MUI_ICON ${icon_ico})
set(CPACK_NSIS_MUI_UNIICON ${icon_ico})
# The copyright line of the installer's version record, as the copyright file has it.
file(STRINGS packaging/copyright CPACK_LICZYDLAK_COPYRIGHT REGEX "^Copyright " LIMIT_COUNT 1)
include(CPack)
