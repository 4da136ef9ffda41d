# SPDX-FileCopyrightText: 2026 Zarvel developers
# SPDX-License-Identifier: GPL-3.0-or-later

# 64-bit Windows programs with Debian's MinGW-w64 (g++-mingw-w64-x86-64-posix),
# run under Wine (wine64) for the tests:
#   cmake -S . -B build-windows-x86_64 --toolchain cmake/toolchains/mingw-x86_64.cmake

set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(ZARVEL_MINGW_TRIPLE x86_64-w64-mingw32)
set(ZARVEL_WINE_ARCH win64)
# Debian installs the 64-bit loader here only; /usr/bin/wine prefers the
# 32-bit one.
set(ZARVEL_WINE_LOADER /usr/lib/wine/wine64)
include("${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake")
