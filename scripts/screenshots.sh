#!/usr/bin/env bash
# Pictures of the shipment editor's windows on the demo data, in both languages, into
# screenshots/ (not kept in git). Uses an X server under Xvfb when there is one, else
# Qt's off-screen platform.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD="${SPOOLMAR_BUILD_DIR:-build}"
if [ ! -x "$BUILD/bin/spoolmar-screenshots" ]; then
  cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$BUILD" -j"$(nproc)" --target spoolmar-screenshots translations
fi
OUT="$(pwd)/screenshots"
mkdir -p "$OUT"
if command -v xvfb-run >/dev/null 2>&1; then
  exec xvfb-run -a -s "-screen 0 1600x1000x24" "$BUILD/bin/spoolmar-screenshots" "$OUT"
fi
QT_QPA_PLATFORM=offscreen exec "$BUILD/bin/spoolmar-screenshots" "$OUT"
