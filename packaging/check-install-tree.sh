#!/usr/bin/env bash
# Installs the build into a temporary folder and checks what a user's machine gets:
# every file where the programs look for it, the installed tool working on the
# installed demo data, the manual page, the icons and the file types.
# usage: check-install-tree.sh BUILD_DIR BIN_TO_LOCALE BIN_TO_DATA BINDIR MANDIR HELPERDIR
set -euo pipefail
BUILD=$1 TO_LOCALE=$2 TO_DATA=$3 BINDIR=$4 MANDIR=$5 HELPERDIR=$6
T="$(mktemp -d)"
trap 'rm -rf "$T"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$BUILD" --prefix "$T/usr" >"$T/install.log"
P="$T/usr"
BIN="$P/$BINDIR"
SHARE="$BIN/$TO_DATA"
SEED="$SHARE/spoolmar"
HELPERS="$P/$HELPERDIR"

[ -x "$BIN/spoolmar-cli" ] || fail "spoolmar-cli not installed"
for program in Spoolmar Pipebook; do
  if [ -x "$BUILD/bin/$program" ]; then
    [ -x "$BIN/$program" ] || fail "$program built but not installed"
  fi
done
# Hullform only runs when Spoolmar starts it: out of the PATH.
if [ -x "$BUILD/bin/Hullform" ]; then
  [ -x "$HELPERS/Hullform" ] || fail "Hullform not installed in $HELPERDIR"
  [ ! -e "$BIN/Hullform" ] && [ ! -e "$BIN/hullform" ] || fail "Hullform in $BINDIR"
  # It finds its catalogues from there.
  timeout 60 env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG=pt_BR.UTF-8 \
    "$HELPERS/Hullform" 1 2>"$T/hullform.err" && fail "Hullform started without a display"
  grep -q "não foi possível iniciar" "$T/hullform.err" || { cat "$T/hullform.err"; fail "Hullform without its catalogues"; }
fi
for lang in en pt_BR; do
  [ -s "$BIN/$TO_LOCALE/$lang/LC_MESSAGES/spoolmar.mo" ] || fail "catalogue $lang not where the programs look"
done
# Each program's manual in both languages, where Help › Manual looks for it.
for lang in en pt_BR; do
  for program in Spoolmar Hullform Pipebook; do
    [ -s "$SHARE/help/$lang/spoolmar/$program.html" ] || fail "manual of $program ($lang) missing"
  done
  [ -s "$SHARE/help/$lang/spoolmar/manual.css" ] || fail "manual style sheet ($lang) missing"
done
for f in Paths.ini users.dat Spoolmar.ini demo/demo-shipment.vdf demo/demo-vessel.vdn demo/structures.xml; do
  [ -s "$SEED/$f" ] || fail "all-users data $f missing"
done

# The installed tool on the installed demo data.
for f in demo/demo-shipment.vdf demo/demo-vessel.vdn demo/structures.xml; do
  "$BIN/spoolmar-cli" check "$SEED/$f" >"$T/check.out" 2>&1 || { cat "$T/check.out"; fail "check $f"; }
done
"$BIN/spoolmar-cli" users list "$SEED/users.dat" | grep -q planner || fail "demo users"

# The desktop entry starts an installed program.
entry="$SHARE/applications/com.corvane.spoolmar.desktop"
exe="$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")"
if [ -x "$BUILD/bin/$exe" ]; then
  [ -x "$BIN/$exe" ] || fail "desktop entry starts $exe, which is not installed"
fi
[ -s "$SHARE/metainfo/com.corvane.spoolmar.metainfo.xml" ] || fail "metainfo missing"
# Every file type the entry opens is one the installation defines, with an icon.
types="$(sed -n 's/^MimeType=//p' "$entry" | tr ';' ' ')"
[ -n "$types" ] || fail "desktop entry opens no file types"
for type in $types; do
  grep -q "<mime-type type=\"$type\">" "$SHARE/mime/packages/com.corvane.spoolmar.xml" || fail "$type not defined"
  [ -s "$SHARE/icons/hicolor/scalable/mimetypes/${type/\//-}.svg" ] || fail "no icon for $type"
done

# The lower-case commands are links to the capitalised programs.
for program in Spoolmar Pipebook; do
  lower="${program,,}"
  if [ -x "$BUILD/bin/$program" ]; then
    [ "$(readlink "$BIN/$lower")" = "$program" ] || fail "$lower is not a link to $program"
  fi
done

# Every program's manual page, compressed, renders without complaints; the lower-case
# names lead to the same pages.
for program in Spoolmar Pipebook Hullform spoolmar-cli; do
  page="$P/$MANDIR/man1/$program.1.gz"
  [ -s "$page" ] || fail "manual page of $program missing"
  if command -v man >/dev/null; then
    MANWIDTH=100 man --warnings -E UTF-8 -l "$page" >"$T/man.txt" 2>"$T/man.err" || fail "man $program failed"
    [ ! -s "$T/man.err" ] || { cat "$T/man.err"; fail "manual page warnings in $program"; }
    for section in NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" FILES EXAMPLES "SEE ALSO"; do
      grep -q "^$section" "$T/man.txt" || fail "manual page of $program lacks $section"
    done
  fi
  lower="${program,,}"
  [ "$lower" = "$program" ] || [ "$(readlink "$P/$MANDIR/man1/$lower.1.gz")" = "$program.1.gz" ] ||
    fail "no manual page link $lower.1.gz"
done
if command -v man >/dev/null; then
  MANWIDTH=100 man -E UTF-8 -l "$P/$MANDIR/man1/spoolmar-cli.1.gz" >"$T/man.txt" 2>/dev/null
  for text in "check FILE" "users list FILE" "--structure CODE" "maxComp" "pctVolMedio" "--copies N"; do
    grep -qF -- "$text" "$T/man.txt" || fail "manual page lacks '$text'"
  done
fi

# A page per command of spoolmar-cli, each rendering without complaints.
for cmd in check resave calc fit draw report plan packing-list users; do
  page="$P/$MANDIR/man1/spoolmar-cli-$cmd.1.gz"
  [ -s "$page" ] || fail "manual page spoolmar-cli-$cmd missing"
  if command -v man >/dev/null; then
    MANWIDTH=100 man --warnings -E UTF-8 -l "$page" >"$T/man.txt" 2>"$T/man.err" || fail "man spoolmar-cli-$cmd failed"
    [ ! -s "$T/man.err" ] || { cat "$T/man.err"; fail "manual page warnings in spoolmar-cli-$cmd"; }
    for section in NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" EXAMPLES "SEE ALSO"; do
      grep -q "^$section" "$T/man.txt" || fail "manual page of spoolmar-cli-$cmd lacks $section"
    done
  fi
done

# The documents of the package and the completion of spoolmar-cli.
for f in copyright changelog.gz README; do
  [ -s "$SHARE/doc/spoolmar/$f" ] || fail "doc/spoolmar/$f missing"
done
gzip -t "$SHARE/doc/spoolmar/changelog.gz" || fail "changelog.gz"
[ -s "$SHARE/bash-completion/completions/spoolmar-cli" ] || fail "bash completion missing"
bash -n "$SHARE/bash-completion/completions/spoolmar-cli" || fail "bash completion syntax"
# The completion offers every option that the commands' help names.
for cmd in "" check resave calc fit draw report plan packing-list "users list" "users add" "users passwd" "users set"; do
  for opt in $("$BIN/spoolmar-cli" $cmd --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
    grep -q -- "$opt" "$SHARE/bash-completion/completions/spoolmar-cli" || fail "completion lacks $opt of $cmd"
  done
done

# Icons: scalable ones always, PNG sizes when the build rendered them.
for entry in apps/com.corvane.spoolmar mimetypes/application-x-spoolmar-shipment mimetypes/application-x-spoolmar-ship; do
  [ -s "$SHARE/icons/hicolor/scalable/$entry.svg" ] || fail "icon $entry.svg"
  if [ -d "$SHARE/icons/hicolor/48x48" ]; then
    for size in 16 22 24 32 48 64 128 256; do
      png="$SHARE/icons/hicolor/${size}x${size}/$entry.png"
      file "$png" | grep -q "PNG image data, $size x $size" || fail "icon $png"
    done
  fi
done

# File types: a database built from the installed definition names both extensions.
if command -v update-mime-database >/dev/null; then
  mkdir -p "$T/mime/packages"
  cp "$SHARE/mime/packages/com.corvane.spoolmar.xml" "$T/mime/packages/"
  XDG_DATA_DIRS="$T" update-mime-database "$T/mime" 2>"$T/mime.err" || { cat "$T/mime.err"; fail "mime definition"; }
  [ ! -s "$T/mime.err" ] || { cat "$T/mime.err"; fail "mime definition warnings"; }
  grep -q "application/x-spoolmar-shipment:\*\.vdf" "$T/mime/globs2" || fail "*.vdf type"
  grep -q "application/x-spoolmar-ship:\*\.vdn" "$T/mime/globs2" || fail "*.vdn type"
  grep -q "application/x-spoolmar-outline:\*\.shape" "$T/mime/globs2" || fail "*.shape type"
  # Files copied without their extension are known by their root element.
  grep -aq "<Carregamento " "$T/mime/magic" || fail "no magic for shipments"
  grep -aq "<SpoolmarShip " "$T/mime/magic" || fail "no magic for ships"
fi
echo "install tree ok"
