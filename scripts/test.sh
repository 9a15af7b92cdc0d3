#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test.
# First the lower layers alone, without Qt Widgets, to prove they stand on their own;
# then the whole program with its windows; then the whole program again with AddressSanitizer
# and UndefinedBehaviorSanitizer, where any report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs=$(nproc)

# The Windows half of the store's system calls is only built on Windows; the cross compiler
# checks it here so that it cannot rot.
x86_64-w64-mingw32-g++ -std=c++20 -fsyntax-only -Wall -Wextra -Wpedantic -Wshadow \
    -Wold-style-cast -Werror -Isrc src/store/nativefile_windows.cpp

cmake -S . -B build/core -DKORVEX_GUI=OFF -DKORVEX_WERROR=ON -DKORVEX_BENCH=OFF \
      -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/core -j"$jobs"
(cd build/core && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$jobs")

cmake -S . -B build/full -DKORVEX_WERROR=ON -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/full -j"$jobs"
(cd build/full && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$jobs")

# In the sanitized build every AddressSanitizer and LeakSanitizer report goes to a file, also
# those of the helper processes that tests start, which no test may look at; findings of
# UndefinedBehaviorSanitizer stay on stderr (its runtime beside AddressSanitizer's ignores the
# report file), which CTest's log keeps for the tests and the helpers that share their stderr.
# The programs run at build time (the pictures of the windows, the manual) run sanitized too.
reports=build/asan/sanitizer-reports
cmake -S . -B build/asan -DKORVEX_GUI=ON -DKORVEX_SANITIZE=ON -DKORVEX_WERROR=ON -DKORVEX_BENCH=OFF \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
rm -rf "$reports" build/asan/Testing/Temporary/LastTest.log && mkdir -p "$reports"
failed=0
cmake --build build/asan -j"$jobs" || failed=1
if [ "$failed" -eq 0 ]; then
    (cd build/asan && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$jobs") || failed=1
fi
# An empty file holds no report (its process ended before writing one, as a kill test's worker
# may at a random moment): such files are named; every file with a report fails the run.
for f in "$reports"/*; do
    [ -e "$f" ] || continue
    if [ -s "$f" ]; then
        echo "== Sanitizer report $f"
        cat "$f"
        failed=1
    else
        echo "Empty sanitizer report file (nothing was written): $f"
    fi
done
log=build/asan/Testing/Temporary/LastTest.log
if [ -f "$log" ] && grep -q -E "runtime error:|ERROR: (Address|Leak)Sanitizer" "$log"; then
    echo "Sanitizer findings in $log:"
    grep -n -A20 -E "runtime error:|ERROR: (Address|Leak)Sanitizer" "$log"
    failed=1
fi
[ "$failed" -eq 0 ] || exit 1

scripts/fuzz.sh
