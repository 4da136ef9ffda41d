# SPDX-FileCopyrightText: 2026 Zarvel developers
# SPDX-License-Identifier: GPL-3.0-or-later

# 32-bit Windows programs with Debian's MinGW-w64 (g++-mingw-w64-i686-posix),
# run under Wine (wine32:i386) for the tests:
#   cmake -S . -B build-windows-i686 --toolchain cmake/toolchains/mingw-i686.cmake
# The top-level CMakeLists.txt adds -msse2 -mfpmath=sse here as for every
# 32-bit x86 build.

set(CMAKE_SYSTEM_PROCESSOR x86)
set(ZARVEL_MINGW_TRIPLE i686-w64-mingw32)
# A 32-bit prefix: the programs are 32-bit, and it starts faster.
set(ZARVEL_WINE_ARCH win32)
set(ZARVEL_WINE_LOADER /usr/lib/wine/wine)
include("${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake")
