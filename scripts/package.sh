#!/usr/bin/env bash
# Builds the Debian package build/package/korvex_<version>_amd64.deb with CPack's DEB generator
# (the package preset). Its programs compile through ccache as the everyday build compiles
# them, so after scripts/test.sh the package costs little more than the help's pictures.
# `ctest --preset package` then checks it; scripts/test.sh --all runs both.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset package >/dev/null
cmake --build --preset package
rm -f build/package/korvex_*.deb
cmake --build --preset package --target package
ls build/package/korvex_*.deb
