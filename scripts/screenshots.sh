#!/usr/bin/env bash
# Pictures of the shipment editor's and the ship editor's windows on the demo data, in both languages, into
# screenshots/ (not kept in git). Uses an X server under Xvfb when there is one, else
# Qt's off-screen platform.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD="${SPOOLMAR_BUILD_DIR:-build}"
if [ ! -x "$BUILD/bin/spoolmar-screenshots" ] || [ ! -x "$BUILD/bin/hullform-screenshots" ]; then
  cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$BUILD" -j"$(nproc)" --target spoolmar-screenshots hullform-screenshots translations
fi
OUT="$(pwd)/screenshots"
mkdir -p "$OUT"
for tool in spoolmar-screenshots hullform-screenshots; do
  if command -v xvfb-run >/dev/null 2>&1; then
    xvfb-run -a -s "-screen 0 1600x1000x24" "$BUILD/bin/$tool" "$OUT"
  else
    QT_QPA_PLATFORM=offscreen "$BUILD/bin/$tool" "$OUT"
  fi
done
