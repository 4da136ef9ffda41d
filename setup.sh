#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Zarvel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what Zarvel needs on Debian 12, builds it, and starts a program or
# runs the tests.
#
#   ./setup.sh run [zarvel2|zarvel]   build and start a program (zarvel2 when not named)
#   ./setup.sh test                   build and run every test, then the three below
#   ./setup.sh sanitize               the whole suite under ASan and UBSan only
#   ./setup.sh fuzz                   the fuzz targets only (ZARVEL_FUZZ_SECONDS each, 60 by default)
#   ./setup.sh m32                    the calculation's and the conversions' tests as 32-bit x86 only
#   ./setup.sh build                  build only
#   ./setup.sh package                build the Debian package zarvel_1.00_<arch>.deb into the build folder
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

build_dir=${ZARVEL_BUILD_DIR:-build}
jobs=$(nproc 2>/dev/null || echo 2)

# One Debian package a line, with what needs it.
packages=(
    cmake g++ make          # the build
    qt6-base-dev            # the window (Qt 6 Widgets) and Qt Test
    libgtest-dev            # the calculation's and the conversions' tests
    libbenchmark-dev        # the calculation's benchmark
    libcli11-dev            # the command-line calculator's options (CLI11)
    libqcustomplot-dev      # the study window's charts (QCustomPlot, its Qt 6 build)
    fonts-liberation2       # the face the window's captions are measured for
    fonts-dejavu-core       # the fallback face
    desktop-file-utils      # desktop-file-validate, for the packaging tests
    appstream               # appstreamcli, for the packaging tests
    binutils-mingw-w64-i686 # i686-w64-mingw32-windres: compiles the Windows version blocks in the tests
    cpp                     # the preprocessor windres runs in those tests
    dpkg-dev                # dpkg-shlibdeps: the Debian package's library dependencies
    file                    # CPack finds the binaries for dpkg-shlibdeps with it; the install test reads icon sizes
    binutils                # strip, for the Debian package's binaries
    lintian                 # Debian's check of the built package, in the packaging tests
    man-db                  # man and lexgrog: the packaging tests check the manual pages with them
    gzip                    # compresses the manual pages and the changelog as Debian wants (gzip -9n)
    clang                   # clang++, which builds the fuzz targets
    libclang-rt-14-dev      # libFuzzer and clang's AddressSanitizer and UBSan run-time libraries
    g++-multilib            # the 32-bit x86 build of the calculation's tests
    googletest              # GoogleTest's sources, compiled for that 32-bit build
)

install_missing_packages() {
    local missing=()
    local package
    for package in "${packages[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$package")
        fi
    done
    [[ ${#missing[@]} -eq 0 ]] && return 0

    echo "setup.sh: installing Debian packages: ${missing[*]}"
    local as_root=()
    if [[ $(id -u) -ne 0 ]]; then
        if ! command -v sudo >/dev/null; then
            echo "setup.sh: these packages are missing and there is no sudo; install them as root: ${missing[*]}" >&2
            exit 1
        fi
        as_root=(sudo)
    fi
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

build() {
    install_missing_packages
    cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo
    cmake --build "$build_dir" --parallel "$jobs"
}

run_tests() {
    ctest --test-dir "$build_dir" --output-on-failure --parallel "$jobs"
}

# A sanitizer finding aborts the test with its stack.
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

# The whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer.
sanitized_tests() {
    cmake -S . -B "$build_dir-sanitize" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZARVEL_SANITIZE=ON
    cmake --build "$build_dir-sanitize" --parallel "$jobs"
    ctest --test-dir "$build_dir-sanitize" --output-on-failure --parallel "$jobs"
}

# The fuzz targets, each for ZARVEL_FUZZ_SECONDS (60 unless set), with the
# calculation's and the conversions' tests built by clang under the same sanitizers.
fuzz_tests() {
    cmake -S . -B "$build_dir-fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
        -DZARVEL_WITH_QT=OFF -DZARVEL_FUZZ=ON -DZARVEL_FUZZ_SECONDS="${ZARVEL_FUZZ_SECONDS:-60}" \
        -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=TRUE
    cmake --build "$build_dir-fuzz" --parallel "$jobs"
    ctest --test-dir "$build_dir-fuzz" --output-on-failure --parallel "$jobs"
}

# The calculation's and the conversions' tests as a 32-bit x86 program. There
# is no 32-bit Qt in Debian, and GoogleTest is compiled from its sources.
x86_32_tests() {
    cmake -S . -B "$build_dir-m32" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS=-m32 \
        -DZARVEL_WITH_QT=OFF -DZARVEL_GTEST_SOURCE_DIR=/usr/src/googletest \
        -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=TRUE
    cmake --build "$build_dir-m32" --parallel "$jobs"
    ctest --test-dir "$build_dir-m32" --output-on-failure --parallel "$jobs"
}

command=${1:-run}
case "$command" in
    build)
        build
        ;;
    run)
        program=${2:-zarvel2}
        case "$program" in
            zarvel2 | zarvel) ;;
            *) echo "setup.sh: no program '$program'; the programs are zarvel2 and zarvel" >&2; exit 2 ;;
        esac
        build
        exec "$build_dir/$program"
        ;;
    test)
        build
        run_tests
        sanitized_tests
        fuzz_tests
        x86_32_tests
        ;;
    sanitize)
        install_missing_packages
        sanitized_tests
        ;;
    fuzz)
        install_missing_packages
        fuzz_tests
        ;;
    m32)
        install_missing_packages
        x86_32_tests
        ;;
    package)
        build
        cpack -G DEB --config "$build_dir/CPackConfig.cmake" -B "$build_dir"
        ;;
    *)
        echo "usage: ./setup.sh run [zarvel2|zarvel] | test | build | package | sanitize | fuzz | m32" >&2
        exit 2
        ;;
esac
