# SPDX-FileCopyrightText: 2026 Zarvel developers
# SPDX-License-Identifier: GPL-3.0-or-later

# CLI11 for a cross build, from the build machine's Debian package
# (libcli11-dev). CLI11 is header-only, so its headers serve every target, but
# Debian's own package file names /usr/include as their folder, which also
# holds the build machine's C library headers: the MinGW compiler would take
# glibc's <stdlib.h> for its own. This package copies the CLI folder alone
# into the build folder and names that.

if(TARGET CLI11::CLI11)
    return()
endif()

find_file(ZARVEL_CLI11_HEADER CLI/CLI.hpp PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT ZARVEL_CLI11_HEADER)
    set(CLI11_FOUND FALSE)
    set(CLI11_NOT_FOUND_MESSAGE "no /usr/include/CLI/CLI.hpp: install libcli11-dev")
    return()
endif()

get_filename_component(zarvel_cli11_headers "${ZARVEL_CLI11_HEADER}" DIRECTORY)
set(zarvel_cli11_include "${CMAKE_BINARY_DIR}/cli11-include")
file(COPY "${zarvel_cli11_headers}" DESTINATION "${zarvel_cli11_include}")

add_library(CLI11::CLI11 INTERFACE IMPORTED)
set_target_properties(CLI11::CLI11 PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${zarvel_cli11_include}")
