# SPDX-FileCopyrightText: 2026 Zarvel developers
# SPDX-License-Identifier: GPL-3.0-or-later

# What the two MinGW-w64 toolchain files share. Each sets
# ZARVEL_MINGW_TRIPLE (i686-w64-mingw32 or x86_64-w64-mingw32), the processor
# and the Wine loader for its programs, then includes this file.

set(CMAKE_SYSTEM_NAME Windows)

# The -posix compilers by full path: their thread model has std::mutex and
# std::thread, which GoogleTest and the study engine need. The plain names may
# point at the win32 thread model, which has neither.
set(CMAKE_C_COMPILER "/usr/bin/${ZARVEL_MINGW_TRIPLE}-gcc-posix")
set(CMAKE_CXX_COMPILER "/usr/bin/${ZARVEL_MINGW_TRIPLE}-g++-posix")
set(CMAKE_RC_COMPILER "/usr/bin/${ZARVEL_MINGW_TRIPLE}-windres")

# Libraries and headers of the target only; programs (windres, cmake's own
# tools) from this machine.
set(CMAKE_FIND_ROOT_PATH "/usr/${ZARVEL_MINGW_TRIPLE}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# CLI11 is header-only and serves every target: take it from the build
# machine through a package file of ours (see cli11/CLI11Config.cmake), since
# the target's own root has none.
set(CLI11_DIR "${CMAKE_CURRENT_LIST_DIR}/cli11" CACHE PATH "CLI11's CMake package for cross builds")

# Static C++ and thread run time: the programs then import only Windows' own
# libraries (KERNEL32 and msvcrt; zarvel-calc SHELL32 too). Without it a program needs
# libstdc++-6.dll and libwinpthread-1.dll beside it, and under Wine it exits
# with status 53 and no message.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# The tests (and gtest_discover_tests) run the programs under Wine, in a
# prefix of the build folder's own so that a build never touches the user's
# ~/.wine, with Wine's messages off and no display: every program here is a
# console program.
#
# And without address randomisation (setarch -R): Wine 8.0 maps the shared
# user data at a fixed address, and with the mmap randomisation of newer
# kernels something else is sometimes there already. The program then ends
# with status 1 before it starts, with no output ("failed to map the shared
# user data: c0000018" is one of the messages WINEDEBUG=-all hides): two in
# 4 200 64-bit starts under load on a 7.3 kernel, none in 2 800 with a fixed
# layout, nor in ten runs of both suites.
set(ZARVEL_WINE_PREFIX "${CMAKE_BINARY_DIR}/wine-prefix" CACHE PATH
    "The Wine prefix the tests run in (start its server and wineboot before building, as setup.sh does)")
set(CMAKE_CROSSCOMPILING_EMULATOR
    /usr/bin/setarch -R
    /usr/bin/env -u DISPLAY -u WAYLAND_DISPLAY
    "WINEPREFIX=${ZARVEL_WINE_PREFIX}" "WINEARCH=${ZARVEL_WINE_ARCH}" WINEDEBUG=-all
    "${ZARVEL_WINE_LOADER}")
