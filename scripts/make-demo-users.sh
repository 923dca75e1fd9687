#!/usr/bin/env bash
# Regenerates examples/users.dat, the demo users listed in README.md ("Demo users"),
# with spoolmar-cli (built first when missing).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${SPOOLMAR_BUILD_DIR:-build}"
CLI="${SPOOLMAR_CLI:-$BUILD_DIR/bin/spoolmar-cli}"
if [ ! -x "$CLI" ]; then
  cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$BUILD_DIR" --target spoolmar-cli
fi
mkdir -p examples
TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT
NEW="$TMP/users.dat"
"$CLI" users add "$NEW" planner    --password plan2024 --name "Paula Planner" --lang en    --perm 0,0,0
"$CLI" users add "$NEW" shipeditor --password hull2024 --name "Sergio Lima"   --lang pt_BR --perm 0,1,0
"$CLI" users add "$NEW" admin      --password admin2024 --name "Ada Admin"    --lang en    --perm 1,1,1
cp "$NEW" examples/users.dat.new
mv examples/users.dat.new examples/users.dat
"$CLI" users list examples/users.dat
