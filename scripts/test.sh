#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test.
# First the lower layers alone, without Qt Widgets, to prove they stand on their own;
# then the whole program with its windows.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs=$(nproc)

cmake -S . -B build/core -DKORVEX_GUI=OFF -DKORVEX_WERROR=ON -DKORVEX_BENCH=OFF \
      -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/core -j"$jobs"
(cd build/core && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$jobs")

cmake -S . -B build/full -DKORVEX_WERROR=ON -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/full -j"$jobs"
(cd build/full && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$jobs")
