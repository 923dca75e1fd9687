#!/usr/bin/env bash
# Installs what is missing, builds, and starts the shipment editor on the demo data.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
BIN="${SPOOLMAR_BUILD_DIR:-build}/bin"
# The demo shipment opens right after the login.
DEMO="$(pwd)/examples/demo-shipment.vdf"
if [ -x "$BIN/Spoolmar" ]; then
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display: starting under Xvfb (screen :99)."
    exec xvfb-run -a -s "-screen 0 1600x1000x24" "$BIN/Spoolmar" "$DEMO"
  fi
  exec "$BIN/Spoolmar" "$DEMO"
fi
# Until the window program is built, show the demo shipment's figures.
exec "$BIN/spoolmar-cli" check examples/demo-shipment.vdf
