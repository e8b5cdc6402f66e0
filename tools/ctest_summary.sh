#!/bin/sh
# Runs CTest in a build folder with its whole output in DIR/ctest.log, and prints one line a
# failing test, one line a skipped test with its reason, and a summary.
# Usage: ctest_summary.sh DIR JOBS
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
# Each skipped test with its reason: the text a GoogleTest skip gave, or else the last line
# the test printed (where the scripts here say why they skip).
sed -n '/^The following tests did not run:/,/^[^[:space:]]/p' "$log" |
    sed -n 's/^[[:space:]]*[0-9]* - \(.*\) (Skipped)$/\1/p' >"$dir/ctest-skipped.txt"
if [ -s "$dir/ctest-skipped.txt" ]; then
    awk -v dir="$dir" '
        FNR == NR { wanted[$0] = 1; next }
        /^[0-9]+\/[0-9]+ Test: / { name = $0; sub(/^[0-9]+\/[0-9]+ Test: /, "", name); next }
        /^Output:$/ { output = 1; getline; last = ""; gtest = ""; after_skip = 0; next }
        /^<end of output>$/ {
            output = 0
            if (name in wanted) {
                reason = gtest != "" ? gtest : last
                print dir ": SKIPPED " name ": " (reason != "" ? reason : "(no reason printed)")
            }
            next
        }
        output && after_skip && /^\[  SKIPPED \]/ { after_skip = 0 }
        output && after_skip && NF { gtest = gtest == "" ? $0 : gtest " " $0 }
        output && /: Skipped$/ { after_skip = 1 }
        output && NF { last = $0 }
    ' "$dir/ctest-skipped.txt" "$dir/Testing/Temporary/LastTest.log" | LC_ALL=C sort
fi
rm -f "$dir/ctest-skipped.txt"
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
