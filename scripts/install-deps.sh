#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing need; only what is missing.
set -euo pipefail
PKGS=(build-essential cmake g++ ccache pkg-config gettext
      libpugixml-dev libsimpleini-dev libgtest-dev libgmock-dev googletest libbenchmark-dev
      qt6-base-dev qt6-base-dev-tools libgl-dev qt6-translations-l10n
      xvfb xauth fonts-dejavu-core locales
      librsvg2-bin desktop-file-utils appstream shared-mime-info man-db file
      poppler-utils libcli11-dev nlohmann-json3-dev libglib2.0-bin libsodium-dev
      coinor-libcbc-dev)
# --ci: also what the sanitizer and fuzzing stages need (clang with libFuzzer).
if [ "${1:-}" = "--ci" ]; then
  PKGS+=(clang libclang-rt-14-dev)
fi
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
