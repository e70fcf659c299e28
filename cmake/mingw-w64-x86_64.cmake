# Cross build for 64-bit Windows with Debian's MinGW-w64 tool chain (the
# POSIX-threads variant, which gives std::thread and std::mutex).
#
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
#         -DCMAKE_PREFIX_PATH=<prefix of the Windows libraries> ...
#
# scripts/windows.sh builds the libraries and the project with it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ORVEN_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ORVEN_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ORVEN_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${ORVEN_MINGW_TRIPLE}-windres)
set(CMAKE_AR ${ORVEN_MINGW_TRIPLE}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${ORVEN_MINGW_TRIPLE}-ranlib CACHE FILEPATH "")

# Libraries and headers come from the tool chain's sysroot and the prefixes
# named by CMAKE_PREFIX_PATH; programs (moc, lrelease, pkg-config) from the
# build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${ORVEN_MINGW_TRIPLE})
list(APPEND CMAKE_FIND_ROOT_PATH ${CMAKE_PREFIX_PATH})

# The prefix of the other Windows libraries (SQLite, zlib, HarfBuzz,
# libxlsxwriter, GoogleTest): their pkg-config files are the only ones
# pkg-config may see, never the build machine's.
if(DEFINED ENV{ORVEN_WINDOWS_PREFIX})
  set(ORVEN_WINDOWS_PREFIX "$ENV{ORVEN_WINDOWS_PREFIX}" CACHE PATH "Prefix of the Windows libraries")
endif()
if(ORVEN_WINDOWS_PREFIX)
  list(APPEND CMAKE_FIND_ROOT_PATH ${ORVEN_WINDOWS_PREFIX})
  set(ENV{PKG_CONFIG_LIBDIR} "${ORVEN_WINDOWS_PREFIX}/lib/pkgconfig")
  set(ENV{PKG_CONFIG_PATH} "")
endif()
# A DLL exports what it defines itself, not what it takes from the static
# libraries it links: those are linked into each DLL and program that uses
# them, as on Linux, and would otherwise clash with the copies another DLL
# exports.
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-Wl,--exclude-libs,ALL")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-Wl,--exclude-libs,ALL")

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
