#!/usr/bin/env bash
# Installs the Debian packages Korvex needs to build, run and test, when any is missing.
set -euo pipefail
pkgs=(build-essential cmake ninja-build ccache git pkg-config qt6-base-dev qt6-tools-dev
      qt6-tools-dev-tools libqt6help6 libqt6svg6 libsqlite3-dev sqlite3 libgtest-dev libgmock-dev libbenchmark-dev
      poppler-utils libgl1-mesa-dev fonts-dejavu-core fonts-liberation fonts-texgyre
      fonts-symbola fonts-noto-color-emoji fonts-noto-cjk clang-format
      libical-dev python3-icalendar calcurse
      clang-14 libclang-rt-14-dev
      g++-mingw-w64-x86-64
      dpkg-dev file lintian desktop-file-utils appstream)
missing=()
for p in "${pkgs[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO=sudo
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
