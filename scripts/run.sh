#!/usr/bin/env bash
# Builds Korvex, installs its application folder (default ~/Korvex, or the folder given)
# and starts Korvex there. Installing again never overwrites tables, lists or settings.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
appdir="${1:-$HOME/Korvex}"
cmake --preset run >/dev/null
cmake --build --preset run
cmake --install build/run --prefix "$appdir"
cd "$appdir"
exec ./Korvex
