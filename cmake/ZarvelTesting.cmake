# SPDX-FileCopyrightText: 2026 Zarvel developers
# SPDX-License-Identifier: GPL-3.0-or-later

# How every test and benchmark of the tree is built and registered, so that
# each folder names only its sources, libraries and label.
#
#   zarvel_add_gtest(name SOURCES files... [LIBS targets...] LABEL label
#                    [COMPILE_OPTIONS ...] [DEFINITIONS ...] [DEPENDS targets...])
#       A GoogleTest program `name`; each of its cases is a CTest test of its own.
#
#   zarvel_add_qt_test(name [SOURCES files...] [TARGET program] [LIBS targets...] LABEL label
#                      [ARGS ...] [ENVIRONMENT VAR=value...] [TIMEOUT seconds])
#       A Qt Test program as one CTest test `name`, on the offscreen platform.
#       With SOURCES the program is built (named TARGET, or `name` when TARGET
#       is not given); without them TARGET names a program built already, run
#       with other ARGS and ENVIRONMENT, as a process of its own.
#
#   zarvel_add_benchmark(name SOURCES files... [LIBS targets...] [COMPILE_OPTIONS ...] [COUNT_HEAP])
#       A Google Benchmark program, built with everything else but not run as a
#       test; nothing when Google Benchmark is not installed. With COUNT_HEAP
#       it counts its allocations (zarvel::bench::HeapUsed, calc/bench/bench_support.h).
#
#   zarvel_add_fuzz_test(target [libFuzzer options...])
#       A libFuzzer target built already, run as a test (ZARVEL_FUZZ builds only).

# Found once here, so that every folder below sees benchmark::benchmark.
find_package(benchmark QUIET)

# The executable of a test or benchmark, with the options all three share.
function(zarvel_add_test_program target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "QT" "" "SOURCES;LIBS;COMPILE_OPTIONS;DEFINITIONS;DEPENDS")
    if(NOT arg_SOURCES)
        message(FATAL_ERROR "zarvel_add_test_program(${target}): no SOURCES")
    endif()
    if(arg_QT)
        qt_add_executable(${target} ${arg_SOURCES})
    else()
        add_executable(${target} ${arg_SOURCES})
    endif()
    target_link_libraries(${target} PRIVATE ${arg_LIBS})
    if(arg_COMPILE_OPTIONS)
        target_compile_options(${target} PRIVATE ${arg_COMPILE_OPTIONS})
    endif()
    if(arg_DEFINITIONS)
        target_compile_definitions(${target} PRIVATE ${arg_DEFINITIONS})
    endif()
    if(arg_DEPENDS)
        add_dependencies(${target} ${arg_DEPENDS})
    endif()
endfunction()

function(zarvel_add_gtest name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "LABEL" "SOURCES;LIBS;COMPILE_OPTIONS;DEFINITIONS;DEPENDS")
    if(NOT arg_LABEL)
        message(FATAL_ERROR "zarvel_add_gtest(${name}): no LABEL")
    endif()
    # The Windows builds' programs have a main of their own that leaves no
    # thread running at exit (cmake/windows/test_main.cpp).
    set(main GTest::gtest_main)
    if(WIN32)
        set(main zarvel_windows_test_main)
    endif()
    zarvel_add_test_program(${name} SOURCES ${arg_SOURCES} LIBS ${arg_LIBS} ${main}
        COMPILE_OPTIONS ${arg_COMPILE_OPTIONS} DEFINITIONS ${arg_DEFINITIONS} DEPENDS ${arg_DEPENDS})
    # Listing the cases runs the program (under Wine in a Windows build).
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS ${arg_LABEL})
endfunction()

function(zarvel_add_qt_test name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "LABEL;TARGET;TIMEOUT" "SOURCES;LIBS;ARGS;ENVIRONMENT")
    if(NOT arg_LABEL)
        message(FATAL_ERROR "zarvel_add_qt_test(${name}): no LABEL")
    endif()
    set(program ${name})
    if(arg_TARGET)
        set(program ${arg_TARGET})
    endif()
    if(arg_SOURCES)
        zarvel_add_test_program(${program} QT SOURCES ${arg_SOURCES} LIBS ${arg_LIBS} Qt6::Test)
    elseif(NOT arg_TARGET)
        message(FATAL_ERROR "zarvel_add_qt_test(${name}): neither SOURCES nor TARGET")
    endif()
    add_test(NAME ${name} COMMAND ${program} ${arg_ARGS})
    # No display is needed: the windows draw into memory.
    set(environment QT_QPA_PLATFORM=offscreen ${arg_ENVIRONMENT})
    set_tests_properties(${name} PROPERTIES LABELS ${arg_LABEL} ENVIRONMENT "${environment}")
    if(arg_TIMEOUT)
        set_tests_properties(${name} PROPERTIES TIMEOUT ${arg_TIMEOUT})
    endif()
endfunction()

function(zarvel_add_benchmark name)
    if(NOT benchmark_FOUND)
        return()
    endif()
    cmake_parse_arguments(PARSE_ARGV 1 arg "COUNT_HEAP" "" "SOURCES;LIBS;COMPILE_OPTIONS")
    if(arg_COUNT_HEAP)
        # Its operator new: a program replaces it once, so it is a source of its own.
        list(APPEND arg_SOURCES "${PROJECT_SOURCE_DIR}/calc/bench/heap_count.cpp")
    endif()
    zarvel_add_test_program(${name} SOURCES ${arg_SOURCES} LIBS ${arg_LIBS} benchmark::benchmark
        COMPILE_OPTIONS ${arg_COMPILE_OPTIONS})
endfunction()

# A fuzz target as a test: it runs for ZARVEL_FUZZ_SECONDS from its committed
# seeds (the folder corpus beside it) and fails on the first input that breaks
# a check; the inputs it finds stay in the build folder.
function(zarvel_add_fuzz_test target)
    set(found "${CMAKE_CURRENT_BINARY_DIR}/${target}-corpus")
    file(MAKE_DIRECTORY "${found}")
    add_test(NAME ${target} COMMAND ${target} -max_total_time=${ZARVEL_FUZZ_SECONDS}
        -print_final_stats=1 -artifact_prefix=${CMAKE_CURRENT_BINARY_DIR}/ ${ARGN}
        "${found}" "${CMAKE_CURRENT_SOURCE_DIR}/corpus")
    math(EXPR limit "${ZARVEL_FUZZ_SECONDS} * 2 + 120")
    set_tests_properties(${target} PROPERTIES LABELS fuzz TIMEOUT ${limit})
endfunction()
