# SPDX-FileCopyrightText: 2026 Zarvel developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The web page's core: Debian's clang 19 for wasm32-wasi with libc++ 19
# (clang-19, lld-19, libc++-19-dev-wasm32, libc++abi-19-dev-wasm32,
# libclang-rt-19-dev-wasm32, wasi-libc). Its libc++ has std::to_chars for
# floats, byte for byte libstdc++'s, which the number text needs; it has no
# threads and no exceptions, so configure with -DZARVEL_THREADS=OFF,
# -DZARVEL_WITH_QT=OFF and -DBUILD_TESTING=OFF. What clang and these
# libraries emit beyond WebAssembly's first release (sign extension,
# saturating conversions, bulk memory, the reference types' table index) is
# rewritten by web/build.js, which the pages carry and the tests load.

# CMake 3.25 knows no WASI platform; a generic one without shared libraries
# is what a WebAssembly module is.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR wasm32)

set(CMAKE_C_COMPILER /usr/bin/clang-19)
set(CMAKE_CXX_COMPILER /usr/bin/clang++-19)
set(CMAKE_C_COMPILER_TARGET wasm32-wasi)
set(CMAKE_CXX_COMPILER_TARGET wasm32-wasi)
set(CMAKE_EXECUTABLE_SUFFIX ".wasm")

# clang finds wasi-libc and libc++ by the target in Debian's folders; only
# the headers of the build machine (fast_float, header-only) are taken from
# outside, and those are searched for outside any root.
# The generic platform has no search prefixes of its own.
list(APPEND CMAKE_SYSTEM_PREFIX_PATH /usr)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The checks that compile a test program link it as a plain library: a
# program would need a main() the checks do not all have.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

# Nothing the page does not call stays in the module.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wl,--gc-sections -Wl,--strip-all")
