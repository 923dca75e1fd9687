#!/usr/bin/env bash
# Builds the Debian package, installs it as a user's machine would, checks the installed
# programs, data and desktop files, and removes the package again.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${SPOOLMAR_BUILD_DIR:-build}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"

# What packaging and the checks need besides the build's own packages.
bash scripts/install-deps.sh
for p in dpkg-dev xdg-utils lintian; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || {
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "$p"
  }
done

bash scripts/build.sh
rm -f "$BUILD_DIR"/spoolmar_*.deb
(cd "$BUILD_DIR" && cpack -G DEB >/dev/null)
DEB="$(ls "$BUILD_DIR"/spoolmar_*.deb)"
echo "Package: $DEB"
dpkg-deb --field "$DEB" Package Version Depends

# Reproducible: the same build packed again, later, gives the same bytes.
FIRST="$(mktemp -d)"
cp "$DEB" "$FIRST/"
sleep 2
(cd "$BUILD_DIR" && cpack -G DEB >/dev/null)
if ! cmp -s "$DEB" "$FIRST/$(basename "$DEB")"; then
  echo "two packages of one build differ:" >&2
  diff <(dpkg-deb -c "$FIRST/$(basename "$DEB")") <(dpkg-deb -c "$DEB") >&2 || true
  rm -rf "$FIRST"
  exit 1
fi
rm -rf "$FIRST"

# Depends is what dpkg-shlibdeps finds in the programs, and nothing else: shared
# libraries (with their versions), never a package named by hand.
DEPENDS="$(dpkg-deb --field "$DEB" Depends)"
for lib in libc6 libqt6core6 libqt6gui6 libqt6widgets6; do
  grep -qE "(^|, )$lib( |,|$)" <<<"$DEPENDS" || { echo "Depends lacks $lib: $DEPENDS" >&2; exit 1; }
done
# A package of shared libraries is known by what it ships, not by its name (COIN-OR's
# are coinor-lib…).
# The list is read whole first: grep -q stops at its first match, and under pipefail
# the long list's writer, cut off, would make a library package look like none.
while read -r dep; do
  shipped="$(dpkg -L "$dep" 2>/dev/null || true)"
  if ! grep -qE '/lib[^/]*\.so(\.[0-9]+)*$' <<<"$shipped"; then
    echo "Depends names '$dep', which ships no shared library the programs link" >&2
    exit 1
  fi
done < <(tr ',|' '\n\n' <<<"$DEPENDS" | sed 's/^ *//; s/ .*//; s/:.*//' | grep -v '^$')

# Debian's checks: no error and no warning. The package's own overrides (shipped in
# /usr/share/lintian/overrides/spoolmar) keep the product's message ids "Lenght" and
# "Openning", which are corrected for users in the English catalogue.
lintian -EvIL +pedantic --fail-on error,warning --tag-display-limit 0 "$DEB" | tee "$BUILD_DIR/lintian.log"

# Install and always remove again, whatever fails in between.
if dpkg-query -W -f='${Status}' spoolmar 2>/dev/null | grep -q "install ok installed"; then
  echo "spoolmar is installed already on this machine; not touching it" >&2
  exit 1
fi
remove() { DEBIAN_FRONTEND=noninteractive $SUDO apt-get remove -y -qq spoolmar >/dev/null; }
trap remove EXIT
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "./$DEB" >/dev/null

spoolmar-cli check /usr/share/spoolmar/demo/demo-shipment.vdf
spoolmar-cli check /usr/share/spoolmar/demo/demo-vessel.vdn >/dev/null
man -w spoolmar-cli >/dev/null
for page in Spoolmar spoolmar Hullform Pipebook pipebook; do man -w "$page" >/dev/null; done
# The lower-case commands answer without a display.
env -u DISPLAY -u WAYLAND_DISPLAY spoolmar --version
env -u DISPLAY -u WAYLAND_DISPLAY pipebook --help >/dev/null
[ -s /usr/share/bash-completion/completions/spoolmar-cli ]
desktop-file-validate /usr/share/applications/com.corvane.spoolmar.desktop
appstreamcli validate --no-net /usr/share/metainfo/com.corvane.spoolmar.metainfo.xml >/dev/null
for type in application/x-spoolmar-shipment application/x-spoolmar-ship; do
  default="$(xdg-mime query default "$type")"
  [ "$default" = "com.corvane.spoolmar.desktop" ] || { echo "$type opens with '$default'" >&2; exit 1; }
done
# The shared MIME database (what file managers use) knows both extensions.
for glob in "application/x-spoolmar-shipment:*.vdf" "application/x-spoolmar-ship:*.vdn"; do
  grep -qxF "50:$glob" /usr/share/mime/globs2 || { echo "no $glob in the MIME database" >&2; exit 1; }
done
# Ordinary small text files of the system are not taken for the package's types.
for f in /etc/debian_version /usr/share/mime/version; do
  type="$(gio info -a standard::content-type "$f" | sed -n 's/^ *standard::content-type: //p')"
  case "$type" in application/x-spoolmar-*) echo "$f typed as $type" >&2; exit 1 ;; esac
done
echo "Package checked; removing it."
