#!/bin/sh
# Runs CTest in a build folder with its whole output in DIR/ctest.log, and prints one line a
# failing test and a summary. Usage: ctest_summary.sh DIR JOBS
set -u
dir=$1
jobs=$2
log="$dir/ctest.log"

# A test without a time limit of its own gets five minutes, so a hung one fails instead of
# holding the run.
(cd "$dir" && ctest --output-on-failure --timeout 300 -j "$jobs") >"$log" 2>&1
status=$?

# CTest lists the tests that failed or were skipped after its summary line.
sed -n '/^The following tests FAILED:/,/^[^[:space:]]/p' "$log" | grep -E '^[[:space:]]+[0-9]+ - ' |
    sed "s|^[[:space:]]*[0-9]* - |$dir: FAILED |"
summary=$(grep -E '^[0-9]+% tests passed' "$log" | tail -n 1)
skipped=$(grep -c '\*\*\*Skipped' "$log")
if [ -z "$summary" ]; then
    tail -n 20 "$log"
    summary="CTest did not finish"
fi
extra=""
[ "$skipped" -gt 0 ] && extra=", $skipped skipped"
echo "$dir: $summary$extra (log: $log)"
exit $status
