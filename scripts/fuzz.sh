#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
# in build/fuzz and runs each for a bounded time, default 60 seconds (or the seconds given),
# from a copy of its seed corpus in fuzz/corpus. Any crash, leak, sanitizer report or broken
# promise fails the script; libFuzzer leaves the input that did it in build/fuzz/runs/<target>.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
targets=(settings_fuzzer table_fuzzer logo_fuzzer textfields_fuzzer)

# The fuzz preset builds these four targets.
cmake --workflow --preset fuzz

# The targets write their files in a temporary folder; in memory it costs no disk syncs.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
    export TMPDIR=/dev/shm
fi
export LSAN_OPTIONS="suppressions=$PWD/fuzz/lsan.supp:print_suppressions=0"
export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

failed=()
for t in "${targets[@]}"; do
    run="build/fuzz/runs/$t"
    rm -rf "$run"
    mkdir -p "$run/corpus"
    cp fuzz/corpus/"$t"/* "$run/corpus/"
    echo "== $t: $seconds s"
    if ! (cd "$run" && "../../fuzz/$t" -max_total_time="$seconds" -timeout=20 \
              -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix=./ corpus \
              >log.txt 2>&1); then
        failed+=("$t")
        tail -n 60 "$run/log.txt"
    fi
    grep -E "^stat::number_of_executed_units|^stat::peak_rss_mb" "$run/log.txt" || true
done
if [ ${#failed[@]} -gt 0 ]; then
    echo "Fuzzing found faults in: ${failed[*]} (inputs in build/fuzz/runs/)"
    exit 1
fi
echo "Fuzzing: no faults in ${#targets[@]} targets, $seconds s each"
