#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Zarvel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what Zarvel needs on Debian 12, builds it, and starts a program or
# runs the tests.
#
#   ./setup.sh run [zarvel2|zarvel]   build and start a program (zarvel2 when not named)
#   ./setup.sh test                   build and run every test and clang-tidy (scripts/tidy.sh), then the
#                                     five below
#   ./setup.sh sanitize               the whole suite under ASan and UBSan only
#   ./setup.sh tsan                   the tests (the packaging ones aside) under ThreadSanitizer only
#   ./setup.sh fuzz                   the fuzz targets only (ZARVEL_FUZZ_SECONDS each, 60 by default)
#   ./setup.sh m32                    the calculation's and the conversions' tests as 32-bit x86 only
#   ./setup.sh nothreads              the calculation's and the conversions' tests without threads and
#                                     exceptions only
#   ./setup.sh windows                the Qt-free tests and zarvel-calc as 32- and 64-bit Windows programs
#                                     under Wine, checked against the Linux zarvel-calc (not part of test:
#                                     it adds the i386 architecture and Wine to the machine)
#   ./setup.sh web                    build the two web pages (build-web/zarvel2.html, build-web/zarvel.html)
#                                     and run the web tests: the core in WebAssembly against the native
#                                     build under node, the pages in headless Chromium
#   ./setup.sh build                  build only
#   ./setup.sh package                build the Debian package zarvel_1.00_<arch>.deb into the build folder
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

build_dir=${ZARVEL_BUILD_DIR:-build}
# ZARVEL_JOBS bounds the parallel jobs on a machine shared with other builds.
jobs=${ZARVEL_JOBS:-$(nproc 2>/dev/null || echo 2)}

# One Debian package a line, with what needs it.
packages=(
    cmake g++ make          # the build
    qt6-base-dev            # the window (Qt 6 Widgets) and Qt Test
    qt6-translations-l10n   # qtbase_ru: Qt's own texts in Russian (context menus, buttons, the option parser)
    libgtest-dev            # the calculation's and the conversions' tests
    libbenchmark-dev        # the calculation's benchmark
    libcli11-dev            # the command-line calculator's options (CLI11)
    libfast-float-dev       # fast_float: the one reader of decimal text (header-only, also in the Windows builds)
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
    clang-tidy              # scripts/tidy.sh: clang-tidy 14 and run-clang-tidy-14, after the tests
    clang-format            # scripts/format.sh: clang-format 14 keeps the layout of .clang-format
    reuse                   # reuse lint, the packaging test that every file states its licence
)

# What only `./setup.sh windows` installs. wine32:i386 needs the i386
# architecture, and installing it upgrades some amd64 libraries to the same
# versions as their i386 twins.
windows_packages=(
    g++-mingw-w64-i686-posix    # 32-bit Windows compiler; the posix thread model has std::mutex and std::thread
    g++-mingw-w64-x86-64-posix  # the same for 64-bit Windows (not the g++-mingw-w64-* metapackages: they switch to win32 threads)
    wine wine64                 # runs the 64-bit Windows programs
    wine32:i386                 # runs the 32-bit ones
)

# What only `./setup.sh web` installs: the page's core is the same C++ built
# by clang 19 for wasm32-wasi, and the pages are tested in Debian's Chromium
# and Firefox ESR.
web_packages=(
    clang-19 lld-19                 # the compiler and linker for wasm32-wasi
    libc++-19-dev-wasm32            # libc++ 19 for it: float to_chars byte for byte libstdc++'s
    libc++abi-19-dev-wasm32
    libclang-rt-19-dev-wasm32       # compiler-rt's builtins for wasm32
    wasi-libc                       # the C library of the WebAssembly System Interface
    chromium                        # the pages' tests, headless (playwright-core drives it; no browser download)
    firefox-esr                     # the same in Firefox (puppeteer-core over WebDriver BiDi; no browser download)
)

# The packages named, or every package of the list above when none is.
install_missing_packages() {
    local wanted=("${packages[@]}")
    [[ $# -gt 0 ]] && wanted=("$@")
    local missing=()
    local package
    for package in "${wanted[@]}"; do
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

# Every build folder is configured, built and tested the same way; each kind
# of build names only its folder and its own CMake options.
#
#   configure_and_build folder [cmake options...]
#   run_tests_in folder [ctest options...]
#   build_and_test folder [cmake options...]
#
# A build that must run under a command (the build runs the GoogleTest
# programs to list their tests) sets run_under as a local of its own: the
# functions it calls see it.
run_under=()

configure_and_build() {
    local folder=$1
    shift
    cmake -S . -B "$folder" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
    "${run_under[@]}" cmake --build "$folder" --parallel "$jobs"
}

run_tests_in() {  # folder [ctest options...]
    local folder=$1
    shift
    "${run_under[@]}" ctest --test-dir "$folder" --output-on-failure --parallel "$jobs" "$@"
}

build_and_test() {
    configure_and_build "$@"
    run_tests_in "$1"
}

build() {
    install_missing_packages
    configure_and_build "$build_dir"
}

# The checks of the sources themselves, over the normal build's compile database.
style_checks() {
    ZARVEL_TIDY_JOBS=$jobs scripts/tidy.sh "$build_dir"
    scripts/format.sh --check
}

# A sanitizer finding aborts the test with its stack.
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

# The whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer.
sanitized_tests() {
    build_and_test "$build_dir-sanitize" -DZARVEL_SANITIZE=ON
}

# A race ends the test that met it, with both stacks.
export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1}

# Every test but the packaging ones again under ThreadSanitizer: the
# calculation's and the command line's threads, and the desktop's (export,
# series, recording, shutdown). Qt is not built with it: what it cannot see
# inside Qt, D-Bus and X11 is suppressed by cmake/tsan-suppressions.txt, each
# entry with its reason, and the one hand-back of ours that goes through Qt
# (study/background_work.h) is told to it. Nothing of ours is suppressed.
thread_sanitized_tests() {
    local folder=$build_dir-tsan
    mkdir -p "$folder"
    # GCC 12's ThreadSanitizer expects the address layout of older kernels; on
    # some newer ones (more random bits for mmap) each program stops at once
    # with "unexpected memory mapping". Without address randomisation
    # (setarch -R) it runs. The build runs the tests to list them, so both go
    # under it. A probe program says which kind of kernel this is.
    local run_under=()
    printf 'int main() { return 0; }\n' | g++ -fsanitize=thread -x c++ - -o "$folder/tsan-probe"
    if ! "$folder/tsan-probe" >/dev/null 2>&1; then
        echo "setup.sh: ThreadSanitizer needs a fixed address layout here: running it under setarch -R"
        run_under=(setarch "$(uname -m)" -R)
    fi
    local -x TSAN_OPTIONS="$TSAN_OPTIONS:suppressions=$PWD/cmake/tsan-suppressions.txt"
    # With Qt named: a folder made before the Qt tests ran here has it off.
    configure_and_build "$folder" -DZARVEL_WITH_QT=ON -DZARVEL_TSAN=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=TRUE
    # The package's checks (lintian, the manual pages, the install) run no thread of ours.
    run_tests_in "$folder" -LE packaging
}

# The fuzz targets, each for ZARVEL_FUZZ_SECONDS (60 unless set), with the
# calculation's and the conversions' tests built by clang under the same sanitizers.
fuzz_tests() {
    build_and_test "$build_dir-fuzz" -DCMAKE_CXX_COMPILER=clang++ \
        -DZARVEL_WITH_QT=OFF -DZARVEL_FUZZ=ON -DZARVEL_FUZZ_SECONDS="${ZARVEL_FUZZ_SECONDS:-60}" \
        -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=TRUE
}

# The calculation's and the conversions' tests as a 32-bit x86 program. There
# is no 32-bit Qt in Debian, and GoogleTest is compiled from its sources.
x86_32_tests() {
    build_and_test "$build_dir-m32" -DCMAKE_CXX_FLAGS=-m32 \
        -DZARVEL_WITH_QT=OFF -DZARVEL_GTEST_SOURCE_DIR=/usr/src/googletest \
        -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=TRUE
}

# The calculation's and the conversions' tests built without threads and
# without exceptions (-DZARVEL_THREADS=OFF), as a single-threaded target
# such as a web page has them: the engine's one-thread paths must give the
# same bits. zarvel-calc is left out: CLI11 reports errors by throwing.
no_threads_tests() {
    build_and_test "$build_dir-nothreads" \
        -DZARVEL_WITH_QT=OFF -DZARVEL_THREADS=OFF -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=TRUE
}

# The Wine prefixes whose servers this run started.
wine_prefixes=()

stop_wine_servers() {
    local prefix
    for prefix in "${wine_prefixes[@]}"; do
        WINEPREFIX=$prefix wineserver -k >/dev/null 2>&1 || true
    done
}

# Each Windows build folder runs its programs in a Wine prefix of its own (see
# the toolchain files). Its server and Wine's background programs are started
# before the build, which lists the tests through Wine, and stopped at the end:
# started by a test, they would keep that test's output open, and CTest would
# wait for them to exit.
start_wine_server() {  # build folder, WINEARCH, Wine loader
    local prefix
    prefix=$(realpath -m "$1/wine-prefix")
    mkdir -p "$prefix"
    wine_prefixes+=("$prefix")
    # It fails when a server already runs for the prefix (started by hand): that one serves.
    WINEPREFIX=$prefix WINEARCH=$2 WINEDEBUG=-all wineserver -p </dev/null >/dev/null 2>&1 || true
    # Its output is kept, not thrown away: under set -e a failure here would
    # otherwise end the run with wineboot's status after a log that looks green.
    local log=$1/wineboot.log
    if ! WINEPREFIX=$prefix WINEARCH=$2 WINEDEBUG=-all env -u DISPLAY "$3" wineboot -i </dev/null >"$log" 2>&1; then
        echo "setup.sh: wineboot could not prepare the Wine prefix $prefix; its output:" >&2
        cat "$log" >&2
        return 1
    fi
}

# The calculation's, the conversions' and the messages' tests and zarvel-calc
# as 32-bit and 64-bit Windows programs (MinGW-w64, static, run under Wine);
# zarvel-calc.exe must print what the Linux zarvel-calc prints.
windows_tests() {
    if ! dpkg --print-foreign-architectures | grep -qx i386; then
        echo "setup.sh: adding the i386 architecture for Wine's 32-bit part"
        if [[ $(id -u) -ne 0 ]]; then sudo dpkg --add-architecture i386; else dpkg --add-architecture i386; fi
    fi
    install_missing_packages "${windows_packages[@]}"
    trap stop_wine_servers EXIT

    # The Linux zarvel-calc whose output the Windows ones must repeat.
    local linux_folder=$build_dir-windows-linuxref
    configure_and_build "$linux_folder" -DZARVEL_WITH_QT=OFF -DBUILD_TESTING=OFF \
        -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=TRUE

    local target wine_arch wine_loader folder
    for target in i686 x86_64; do
        case $target in
            i686) wine_arch=win32 wine_loader=/usr/lib/wine/wine ;;
            x86_64) wine_arch=win64 wine_loader=/usr/lib/wine/wine64 ;;
        esac
        folder=$build_dir-windows-$target
        echo "setup.sh: Windows $target in $folder"
        start_wine_server "$folder" "$wine_arch" "$wine_loader"
        # Each test runs once: a failure is a failure. (Wine 8.0 can crash a
        # 32-bit process as it exits while another thread of it still waits;
        # the test programs leave none, see cmake/windows/test_main.cpp.)
        build_and_test "$folder" --toolchain "$PWD/cmake/toolchains/mingw-$target.cmake" \
            -DZARVEL_WITH_QT=OFF \
            -DZARVEL_GTEST_SOURCE_DIR=/usr/src/googletest -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=TRUE \
            -DZARVEL_LINUX_CALC="$(realpath -m "$linux_folder/zarvel-calc")"
    done
}

# The page's core for WebAssembly and its native twin, the two pages, and the
# tests that hold them to the native programs. Node and npm may be Debian's
# (Node 18, npm 9) or newer; npm ci installs exactly the lock file's packages.
web_tests() {
    local web_dir=${ZARVEL_WEB_DIR:-build-web}
    # The pinned packages come from the npm registry. A machine whose HTTPS to
    # it fails (no route, or a certificate it does not trust) cannot build the
    # pages at all: it says so and ends with 77, which .ci/run reports as a
    # skipped step rather than a failure of the pages.
    if ! (cd web && npm ping >/dev/null 2>&1); then
        echo "setup.sh: the npm registry cannot be reached over trusted HTTPS from here" \
            "($(cd web && npm config get registry)); the pages are not built or tested" >&2
        exit 77
    fi
    cmake -S . -B "$web_dir/wasm" --toolchain "$PWD/cmake/toolchains/wasm32-wasi.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DZARVEL_WITH_QT=OFF -DZARVEL_THREADS=OFF -DBUILD_TESTING=OFF \
        -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=TRUE
    cmake --build "$web_dir/wasm" --parallel "$jobs"
    cmake -S . -B "$web_dir/native" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZARVEL_WITH_QT=OFF -DBUILD_TESTING=OFF \
        -DZARVEL_WEB_CHECK=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=TRUE
    cmake --build "$web_dir/native" --parallel "$jobs" --target zarvel-calc zarvel-web-core-check
    # web/'s C++ under clang-tidy like the rest, read through the twin's database.
    ZARVEL_TIDY_JOBS=$jobs scripts/tidy.sh "$web_dir/native" web
    (cd web && npm ci --no-audit --no-fund)
    # The page's scripts parsed as the oldest browsers parse them, and every
    # browser API they call held to web/.browserslistrc.
    (cd web && npx --no-install eslint .)
    node web/build.js "$web_dir/wasm/web/zarvel_core.wasm" "$web_dir"
    local root
    root=$(realpath "$web_dir")
    ZARVEL_WASM="$root/zarvel_core.wasm" ZARVEL_CORE_CHECK="$root/native/web/zarvel-web-core-check" \
        ZARVEL_CALC="$root/native/zarvel-calc" ZARVEL_PAGES="$root" ZARVEL_SCREENSHOTS=${ZARVEL_SCREENSHOTS:-} \
        node --test web/tests/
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
        run_tests_in "$build_dir"
        style_checks
        sanitized_tests
        thread_sanitized_tests
        fuzz_tests
        x86_32_tests
        no_threads_tests
        ;;
    sanitize)
        install_missing_packages
        sanitized_tests
        ;;
    tsan)
        install_missing_packages
        thread_sanitized_tests
        ;;
    fuzz)
        install_missing_packages
        fuzz_tests
        ;;
    m32)
        install_missing_packages
        x86_32_tests
        ;;
    nothreads)
        install_missing_packages
        no_threads_tests
        ;;
    windows)
        install_missing_packages
        windows_tests
        ;;
    web)
        install_missing_packages
        install_missing_packages "${web_packages[@]}"
        # Node builds the pages, runs the core's tests and drives the browser.
        # A machine with a Node of its own (not Debian's) keeps it: Debian's
        # npm would replace it.
        if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
            install_missing_packages nodejs npm
        fi
        web_tests
        ;;
    package)
        build
        cpack -G DEB --config "$build_dir/CPackConfig.cmake" -B "$build_dir"
        ;;
    *)
        echo "usage: ./setup.sh run [zarvel2|zarvel] | test | build | package | sanitize | tsan | fuzz | m32 | nothreads | windows | web" >&2
        exit 2
        ;;
esac
