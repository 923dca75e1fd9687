#!/usr/bin/env bash
# Builds the readers' fuzz targets with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs each for a bounded time from its seeds (the demo
# data, tests/data and the inputs of earlier findings). A crash, leak, hang or UB report
# fails the run; the input is left in $FUZZ_OUT for fuzz/regressions/<target>/.
#   FUZZ_SECONDS   time per target (default 60)
#   FUZZ_TARGETS   targets to run (default all)
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
BUILD_DIR="${SPOOLMAR_FUZZ_BUILD_DIR:-build-fuzz}"
SECONDS_PER_TARGET="${FUZZ_SECONDS:-60}"
FUZZ_OUT="${FUZZ_OUT:-$BUILD_DIR/findings}"
ALL=(fuzz_ship_file fuzz_structures_file fuzz_shipment_file fuzz_shape_file
     fuzz_users_file fuzz_paths_ini fuzz_settings_ini fuzz_user_message)
read -r -a TARGETS <<< "${FUZZ_TARGETS:-${ALL[*]}}"

SANITIZE="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fsanitize=fuzzer-no-link"
SANITIZE+=" -fsanitize-coverage-ignorelist=$ROOT/fuzz/coverage-ignore.txt"
CC=clang CXX=clang++ cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSPOOLMAR_GUI=OFF -DSPOOLMAR_BENCH=OFF -DSPOOLMAR_FUZZ=ON \
  -DCMAKE_CXX_FLAGS="$SANITIZE -fno-omit-frame-pointer" >/dev/null
cmake --build "$BUILD_DIR" -j"$(nproc)" --target "${TARGETS[@]}"

seeds() {
  case "$1" in
    fuzz_ship_file) echo examples/demo-vessel.vdn tests/data/*.vdn ;;
    fuzz_structures_file) echo examples/structures.xml tests/data/*.xml ;;
    fuzz_shipment_file) echo examples/demo-shipment.vdf tests/data/*.vdf ;;
    fuzz_shape_file) echo examples/demo-vessel.shape ;;
    fuzz_users_file) echo examples/users.dat ;;
    fuzz_paths_ini|fuzz_settings_ini) echo fuzz/seeds/ini/* ;;
    fuzz_user_message) echo fuzz/seeds/message/* ;;
  esac
}

mkdir -p "$FUZZ_OUT"
FUZZ_OUT=$(cd "$FUZZ_OUT" && pwd)
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
status=0
for t in "${TARGETS[@]}"; do
  corpus="$BUILD_DIR/corpus/$t"
  mkdir -p "$corpus" "$FUZZ_OUT/$t"
  # shellcheck disable=SC2046
  cp -f $(seeds "$t") "$corpus"/ 2>/dev/null || true
  [ -d "fuzz/regressions/$t" ] && cp -f fuzz/regressions/"$t"/* "$corpus"/
  dict=()
  case "$t" in
    fuzz_ship_file|fuzz_structures_file|fuzz_shipment_file) dict=(-dict="$ROOT/fuzz/xml.dict") ;;
  esac
  log="$FUZZ_OUT/$t.log"
  echo "== $t: ${SECONDS_PER_TARGET}s"
  # The targets save files; in memory the saves' fsync costs nothing.
  scratch=$(mktemp -d "$( [ -d /dev/shm ] && echo /dev/shm || echo "${TMPDIR:-/tmp}")/spoolmar-fuzz.XXXXXX")
  if ! (cd "$FUZZ_OUT/$t" && TMPDIR="$scratch" "$ROOT/$BUILD_DIR/fuzz-bin/$t" \
          -max_total_time="$SECONDS_PER_TARGET" -timeout=20 -rss_limit_mb=2048 -max_len=200000 \
          -print_final_stats=1 "${dict[@]}" "$ROOT/$corpus") >"$log" 2>&1; then
    echo "!! $t found a problem; see $log and the crash-* file beside it"
    tail -40 "$log"
    status=1
  fi
  rm -rf "$scratch"
  grep -E '^stat::number_of_executed_units' "$log" | sed "s/^/   $t /" || true
done
exit $status
