# Cross-compiling for Windows x86-64 with mingw-w64's POSIX-thread compilers
# (Debian's g++-mingw-w64-x86-64-posix), for Tavistry and for the libraries
# scripts/build-windows builds from Debian's sources.
#
# TAVISTRY_WINDOWS_DEPS (a cache variable or the environment) is the prefix
# those libraries were installed into: it joins the target's root, so find_*,
# find_package and pkg-config see the Windows libraries and never the host's.
# Programs run through Wine (scripts/wine-run) where CMake or ctest must run a
# target program.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

set(TAVISTRY_WINDOWS_TARGET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TAVISTRY_WINDOWS_TARGET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TAVISTRY_WINDOWS_TARGET}-g++-posix)
set(CMAKE_RC_COMPILER ${TAVISTRY_WINDOWS_TARGET}-windres)
set(CMAKE_AR ${TAVISTRY_WINDOWS_TARGET}-ar CACHE FILEPATH "Archiver")
set(CMAKE_RANLIB ${TAVISTRY_WINDOWS_TARGET}-ranlib CACHE FILEPATH "Ranlib")
set(CMAKE_ASM_NASM_COMPILER nasm)

if(NOT TAVISTRY_WINDOWS_DEPS AND DEFINED ENV{TAVISTRY_WINDOWS_DEPS})
  set(TAVISTRY_WINDOWS_DEPS $ENV{TAVISTRY_WINDOWS_DEPS})
endif()
# try_compile projects read this file again; they see the prefix too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TAVISTRY_WINDOWS_DEPS)

set(CMAKE_FIND_ROOT_PATH /usr/${TAVISTRY_WINDOWS_TARGET})
if(TAVISTRY_WINDOWS_DEPS)
  list(PREPEND CMAKE_FIND_ROOT_PATH ${TAVISTRY_WINDOWS_DEPS})
  set(ENV{PKG_CONFIG_LIBDIR} ${TAVISTRY_WINDOWS_DEPS}/lib/pkgconfig)
  set(ENV{PKG_CONFIG_PATH} "")
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Test programs, and gtest's listing of a program's tests, run under Wine,
# finding the libraries' DLLs in the prefix.
get_filename_component(_tavistry_root ${CMAKE_CURRENT_LIST_DIR}/../.. ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${_tavistry_root}/scripts/wine-run)
if(TAVISTRY_WINDOWS_DEPS)
  list(APPEND CMAKE_CROSSCOMPILING_EMULATOR --dll-dir ${TAVISTRY_WINDOWS_DEPS}/bin)
endif()
