#!/usr/bin/env bash
# Installs the package's file types into a private data folder and has the desktop's own
# tool (gio, as file managers do) type a table of files: the project's, renamed ones, and
# ordinary text files of the system, none of which may be taken for the project's.
# Usage: check-mime-types.sh MIME.xml EXAMPLES_DIR
set -euo pipefail
MIME_XML="$1"
EXAMPLES="$2"
for tool in gio update-mime-database; do
  command -v "$tool" >/dev/null || { echo "$tool not found: skipped"; exit 77; }
done

TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT
DATA="$TMP/data"
mkdir -p "$DATA/mime/packages" "$TMP/files"
cp "$MIME_XML" "$DATA/mime/packages/"
# The system's own types come from the system's database, ours from the private one.
update-mime-database "$DATA/mime" >/dev/null 2>&1
SYSTEM_DIRS="${XDG_DATA_DIRS:-/usr/local/share:/usr/share}"

typeOf() {
  XDG_DATA_HOME="$DATA" XDG_DATA_DIRS="$SYSTEM_DIRS" gio info -a standard::content-type "$1" 2>/dev/null |
    sed -n 's/^ *standard::content-type: //p'
}

F="$TMP/files"
cp "$EXAMPLES/demo-shipment.vdf" "$F/trip.vdf"
cp "$EXAMPLES/demo-vessel.vdn" "$F/vessel.vdn"
cp "$EXAMPLES/demo-vessel.shape" "$F/vessel.shape"
cp "$EXAMPLES/demo-shipment.vdf" "$F/trip"
cp "$EXAMPLES/demo-vessel.vdn" "$F/vessel"
cp "$EXAMPLES/demo-shipment.vdf" "$F/trip.vdf-copy"
{ printf '<?xml version="1.0" encoding="UTF-8"?>\n'; cat "$EXAMPLES/demo-shipment.vdf"; } >"$F/declared"
{ printf '<?xml version="1.0"?>\n'; cat "$EXAMPLES/demo-vessel.vdn"; } >"$F/declared-ship"
cp "$EXAMPLES/demo-shipment.vdf" "$F/trip.txt"
cp "$EXAMPLES/demo-vessel.shape" "$F/outline"
cp "$EXAMPLES/structures.xml" "$F/structures.xml"
printf '12.8\n' >"$F/debian_version"
printf '3f2a9c0e41d54b7fa8e3c6d2b1907e55\n' >"$F/machine-id"
printf -- '-13 -75 0\n' >"$F/negative"
printf ' 1 2 3\n' >"$F/blank-first"
printf '<?xml version="1.0"?>\n<shape xmlns="http://www.daa.com.au/~james/dia-shape-ns"><name>x</name></shape>\n' \
  >"$F/flowchart.shape"

# file | type expected ("!" before a type: anything but the project's types)
CASES=(
  "$F/trip.vdf|application/x-spoolmar-shipment"
  "$F/vessel.vdn|application/x-spoolmar-ship"
  "$F/vessel.shape|application/x-spoolmar-outline"
  # Without a name that says anything, the root element decides.
  "$F/trip|application/x-spoolmar-shipment"
  "$F/vessel|application/x-spoolmar-ship"
  "$F/trip.vdf-copy|application/x-spoolmar-shipment"
  "$F/declared|application/x-spoolmar-shipment"
  "$F/declared-ship|application/x-spoolmar-ship"
  # A name of another type is that type: the name is asked first.
  "$F/trip.txt|text/plain"
  "$F/structures.xml|application/xml"
  # An outline is known by its name only; its content is any text's.
  "$F/outline|text/plain"
  "$F/debian_version|text/plain"
  "$F/machine-id|text/plain"
  "$F/negative|text/plain"
  "$F/blank-first|text/plain"
  "$F/flowchart.shape|application/x-dia-shape"
)
# The system's own small text files, as they are on this machine.
for f in /etc/debian_version /etc/machine-id /etc/hostname /etc/timezone /usr/share/mime/version \
         /etc/adjtime /etc/subuid /proc/sys/kernel/osrelease; do
  [ -r "$f" ] && [ -s "$f" ] && CASES+=("$f|!")
done

failed=0
for c in "${CASES[@]}"; do
  file="${c%%|*}"
  want="${c#*|}"
  got="$(typeOf "$file")"
  if [ "${want:0:1}" = "!" ]; then
    case "$got" in application/x-spoolmar-*) ok=0 ;; *) ok=1 ;; esac
  else
    [ "$got" = "$want" ] && ok=1 || ok=0
  fi
  if [ "$ok" = 1 ]; then
    echo "ok   $file: $got"
  else
    echo "FAIL $file: $got, expected ${want}" >&2
    failed=1
  fi
done
exit "$failed"
