#!/usr/bin/env bash
# scripts/test.sh        the everyday run: builds the whole program with its windows (Release,
#                        warnings as errors) in build/full, kept between runs, and runs every test.
# scripts/test.sh --all  what CI runs: the everyday run, then the Windows syntax check of the
#                        store's lock file, the Debian package and its checks (compiled through
#                        ccache from the everyday build), the lower layers alone without Qt
#                        Widgets, everything
#                        again with AddressSanitizer and UndefinedBehaviorSanitizer (any report
#                        fails the run) and the fuzz targets.
# Every build goes through ccache (cmake/KorvexCcache.cmake) with Ninja, from CMakePresets.json.
set -euo pipefail
cd "$(dirname "$0")/.."

all=0
case "${1:-}" in
"") ;;
--all) all=1 ;;
*)
    echo "usage: scripts/test.sh [--all]" >&2
    exit 2
    ;;
esac

jobs=$(nproc)
export CTEST_PARALLEL_LEVEL="$jobs"
export CMAKE_BUILD_PARALLEL_LEVEL="$jobs"

stages=()
started=$SECONDS
stage_start=$SECONDS
# Ends a stage: its name and how long it took, printed again in the summary.
stage_done() {
    local took=$((SECONDS - stage_start))
    stages+=("$(printf '%-34s %4d:%02d' "$1" $((took / 60)) $((took % 60)))")
    stage_start=$SECONDS
}
summary() {
    local rc=$?
    echo
    echo "== Stages"
    for s in "${stages[@]}"; do echo "  $s"; done
    local total=$((SECONDS - started))
    printf '  %-34s %4d:%02d\n' "total" $((total / 60)) $((total % 60))
    if command -v ccache >/dev/null; then
        ccache --print-stats 2>/dev/null |
            awk -F'\t' '$1=="direct_cache_hit"||$1=="preprocessed_cache_hit"{h+=$2}
                        $1=="cache_miss"{m+=$2} END{if(h+m>0) printf "  ccache since zeroed: %d hits, %d misses\n", h, m}'
    fi
    [ "$rc" -eq 0 ] || echo "FAILED (exit $rc)"
}
trap summary EXIT

scripts/deps.sh
command -v ccache >/dev/null && ccache --zero-stats >/dev/null
stage_done "packages"

cmake --preset full >/dev/null
cmake --build --preset full
stage_done "build: everyday"
ctest --preset full
stage_done "tests: everyday"

[ "$all" -eq 1 ] || exit 0

# The Windows half of the store's system calls is only built on Windows; the cross compiler
# checks it here so that it cannot rot.
x86_64-w64-mingw32-g++ -std=c++20 -fsyntax-only -Wall -Wextra -Wpedantic -Wshadow \
    -Wold-style-cast -Werror -Isrc src/store/nativefile_windows.cpp
stage_done "Windows syntax check"

# The Debian package, built by the users' command, and its checks (lintian, the desktop entry,
# the metainfo, its files and dependencies, the korvex command unpacked).
scripts/package.sh
ctest --preset package
stage_done "package and its checks"

# The lower layers alone, to prove they stand without Qt Widgets.
cmake --workflow --preset core
stage_done "build and tests: without widgets"

# In the sanitized build every AddressSanitizer and LeakSanitizer report goes to a file, also
# those of the helper processes that tests start, which no test may look at; findings of
# UndefinedBehaviorSanitizer stay on stderr (its runtime beside AddressSanitizer's ignores the
# report file), which CTest's log keeps for the tests and the helpers that share their stderr.
# The programs run at build time (the pictures of the windows, the manual) run sanitized too.
reports=build/asan/sanitizer-reports
cmake --preset asan >/dev/null
rm -rf "$reports" build/asan/Testing/Temporary/LastTest.log && mkdir -p "$reports"
failed=0
cmake --build --preset asan || failed=1
stage_done "build: sanitizers"
if [ "$failed" -eq 0 ]; then
    ctest --preset asan || failed=1
fi
scripts/check-sanitizer-reports.sh "$reports" build/asan/Testing/Temporary/LastTest.log || failed=1
# The check itself is checked: a program with a planted fault of each sanitizer must fail it.
planted=build/asan/planted
for fault in heap overflow; do
    rm -rf "$planted" && mkdir -p "$planted/reports"
    (cd "$planted" && ASAN_OPTIONS="log_path=reports/asan:log_exe_name=1" \
        UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1" \
        ../tests/sanitize/sanitizer_planted "$fault" >log.txt 2>&1) || true
    if scripts/check-sanitizer-reports.sh "$planted/reports" "$planted/log.txt" >/dev/null; then
        echo "The sanitizer check missed a planted fault ($fault)"
        failed=1
    fi
done
stage_done "tests: sanitizers"
[ "$failed" -eq 0 ] || exit 1

scripts/fuzz.sh
stage_done "fuzzing"
