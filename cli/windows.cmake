# SPDX-FileCopyrightText: 2026 Zarvel developers
# SPDX-License-Identifier: GPL-3.0-or-later

# zarvel-calc as a Windows program: its version block, and in a MinGW-w64
# cross build the check that it prints what a Linux build prints.

# The block Windows shows in the program's properties (Details), from the
# template of the windows' programs.
enable_language(RC)
set(ZARVEL_RC_VERSION "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},0,0")
set(ZARVEL_RC_NAME zarvel-calc)
set(ZARVEL_RC_DESCRIPTION "Zarvel: ship speed by gas ejections, command line")
configure_file("${PROJECT_SOURCE_DIR}/packaging/version.rc.in" "${CMAKE_CURRENT_BINARY_DIR}/zarvel-calc.rc" @ONLY)
target_sources(zarvel-calc PRIVATE "${CMAKE_CURRENT_BINARY_DIR}/zarvel-calc.rc")

set(ZARVEL_LINUX_CALC "" CACHE FILEPATH
    "A Linux build's zarvel-calc whose output this Windows build must repeat byte for byte")

if(BUILD_TESTING)
    # The block as linked into the program, not only as compiled.
    add_test(NAME cli.windows_version_block
        COMMAND "${CMAKE_COMMAND}" -DPROGRAM=$<TARGET_FILE:zarvel-calc> -DNAME=zarvel-calc
                -DVERSION=${ZARVEL_DISPLAY_VERSION}
                -DNUMBERS=${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},0,0
                -P "${CMAKE_CURRENT_SOURCE_DIR}/tests/check_windows_version_block.cmake")
    set_tests_properties(cli.windows_version_block PROPERTIES LABELS cli)

    if(ZARVEL_LINUX_CALC)
        # The tests run under the emulator (Wine) that the toolchain names.
        add_test(NAME cli.same_output_as_linux
            COMMAND "${PROJECT_SOURCE_DIR}/scripts/windows_crosscheck.sh" "${ZARVEL_LINUX_CALC}"
                    ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:zarvel-calc>)
        set_tests_properties(cli.same_output_as_linux PROPERTIES LABELS cli TIMEOUT 300)
    endif()
endif()
