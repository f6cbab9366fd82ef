# The calculator built by the run script is linked statically when the static libraries are at
# hand: with no dynamic loader and no relocation of the C++ runtime it starts in about half the
# time and in less memory. The Debian package links dynamically, as Debian wants, and so do the
# other builds, so that sanitizers and debuggers work as usual.
option(LICZYDLAK_STATIC "Link the executable statically" OFF)
find_library(LICZYDLAK_TINFO_ARCHIVE libtinfo.a)
find_library(LICZYDLAK_EDIT_ARCHIVE libedit.a)
find_library(LICZYDLAK_BSD_ARCHIVE libbsd.a)
find_library(LICZYDLAK_MD_ARCHIVE libmd.a)
if(LICZYDLAK_STATIC AND LICZYDLAK_TINFO_ARCHIVE AND LICZYDLAK_EDIT_ARCHIVE AND LICZYDLAK_BSD_ARCHIVE
   AND LICZYDLAK_MD_ARCHIVE)
  target_link_options(liczydlak PRIVATE -static)
  # A static link takes archives only: terminfo, and the line editor with the libraries it uses
  # (libbsd, and libmd under it), each after the archives that need it.
  set_property(TARGET PkgConfig::TINFO PROPERTY INTERFACE_LINK_LIBRARIES ${LICZYDLAK_TINFO_ARCHIVE})
  set_property(TARGET PkgConfig::LIBEDIT PROPERTY INTERFACE_LINK_LIBRARIES
               ${LICZYDLAK_EDIT_ARCHIVE} ${LICZYDLAK_TINFO_ARCHIVE} ${LICZYDLAK_BSD_ARCHIVE}
               ${LICZYDLAK_MD_ARCHIVE})
endif()
