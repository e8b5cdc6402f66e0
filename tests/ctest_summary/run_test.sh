#!/bin/sh
# make test's summary on a small CTest project of its own: a failing test gets its line, and
# each skipped test its name and reason, whether it skipped by its exit code, by a message
# CTest looks for, or as GoogleTest reports a skip. Usage: run_test.sh SUMMARY_SCRIPT WORK_DIR
set -eu
summary=$1
work=$2
rm -rf "$work" && mkdir -p "$work/project"
cat >"$work/project/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(summary_check NONE)
enable_testing()
add_test(NAME by_code COMMAND sh -c "echo starting; echo 'groff is not installed'; exit 77")
set_tests_properties(by_code PROPERTIES SKIP_RETURN_CODE 77)
add_test(NAME by_message COMMAND sh -c "echo 'pkg-config is not installed: not checked'; echo")
set_tests_properties(by_message PROPERTIES SKIP_REGULAR_EXPRESSION "pkg-config is not installed")
add_test(NAME Suite.Skips COMMAND sh -c "printf '[ RUN      ] Suite.Skips\nf.cpp:9: Skipped\nneeds root\n\n[  SKIPPED ] Suite.Skips (0 ms)\n'")
set_tests_properties(Suite.Skips PROPERTIES SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
add_test(NAME passes COMMAND true)
add_test(NAME fails COMMAND false)
CMAKE
cmake -S "$work/project" -B "$work/build" >"$work/configure.log" 2>&1 ||
    { cat "$work/configure.log"; exit 1; }
status=0
out=$(sh "$summary" "$work/build" 2) || status=$?
expected="$work/build: FAILED fails (Failed)
$work/build: SKIPPED Suite.Skips: needs root
$work/build: SKIPPED by_code: groff is not installed
$work/build: SKIPPED by_message: pkg-config is not installed: not checked
$work/build: 80% tests passed, 1 tests failed out of 5, 3 skipped (log: $work/build/ctest.log)"
if [ "$status" -eq 0 ] || [ "$out" != "$expected" ]; then
    echo "the summary (status $status) was:"
    echo "$out"
    echo "expected, with a non-zero status:"
    echo "$expected"
    exit 1
fi
rm -rf "$work"
echo "the summary names the failed test and each skipped one with its reason"
