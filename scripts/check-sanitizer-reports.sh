#!/usr/bin/env bash
# scripts/check-sanitizer-reports.sh REPORTS LOG
# Fails when the sanitized build's report folder REPORTS holds a report, or the CTest log LOG
# holds a finding of UndefinedBehaviorSanitizer (which prints to stderr beside AddressSanitizer).
# An empty report file holds no report (its process ended before writing one, as a kill test's
# worker may at a random moment), nor does one that holds only LeakSanitizer's notice that it
# could not stop a thread (a worker killed while its exit check ran): such files are named, and
# pass.
set -uo pipefail
reports="$1"
log="$2"
failed=0
for f in "$reports"/*; do
    [ -e "$f" ] || continue
    if [ -s "$f" ] && grep -q -v -E '^==[^=]+==[0-9]+==Unable to get registers from thread [0-9]+\.$' "$f"; then
        echo "== Sanitizer report $f"
        cat "$f"
        failed=1
    else
        echo "Sanitizer report file without a report (its process was killed): $f"
    fi
done
if [ -f "$log" ] && grep -q -E "runtime error:|ERROR: (Address|Leak)Sanitizer" "$log"; then
    echo "Sanitizer findings in $log:"
    grep -n -A20 -E "runtime error:|ERROR: (Address|Leak)Sanitizer" "$log"
    failed=1
fi
exit "$failed"
