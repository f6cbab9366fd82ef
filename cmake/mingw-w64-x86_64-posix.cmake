# Cross-compiles for 64-bit Windows with mingw-w64's compilers of POSIX threads, which
# GoogleTest's Windows build needs (std::mutex); the calculator itself is built without them.
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-x86_64.cmake)
set(CMAKE_C_COMPILER ${mingw_prefix}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_prefix}-g++-posix)
