#!/usr/bin/env bash
# Builds everything (windows included) with AddressSanitizer and UndefinedBehaviorSanitizer
# and runs the whole test suite under them. Its own build folder; ccache keeps rebuilds short.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${SPOOLMAR_SANITIZE_BUILD_DIR:-build-sanitize}"
SANITIZE="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSPOOLMAR_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="$SANITIZE" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$BUILD_DIR" -j"$(nproc)"
cd "$BUILD_DIR"
# Qt keeps a few allocations for the life of the process; only our leaks count.
export LSAN_OPTIONS="suppressions=$(pwd)/../scripts/lsan.supp:print_suppressions=0"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)" --timeout 900
