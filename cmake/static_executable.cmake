# The calculator built by the run script is linked statically when the static libraries are at
# hand: with no dynamic loader and no relocation of the C++ runtime it starts in about half the
# time and in less memory. The Debian package links dynamically, as Debian wants, and so do the
# other builds, so that sanitizers and debuggers work as usual.
option(LICZYDLAK_STATIC "Link the executable statically" OFF)
find_library(LICZYDLAK_TINFO_ARCHIVE libtinfo.a)
if(LICZYDLAK_STATIC AND LICZYDLAK_TINFO_ARCHIVE)
  target_link_options(liczydlak PRIVATE -static)
  # A static link takes archives only, so terminfo comes from its archive.
  set_property(TARGET PkgConfig::TINFO PROPERTY INTERFACE_LINK_LIBRARIES ${LICZYDLAK_TINFO_ARCHIVE})
endif()
