#!/bin/sh
# Checks that the C and C++ sources git tracks are laid out as .clang-format says, with
# clang-format 14 (another version lays some lines out otherwise): one line a file that is
# not, and a summary. None of them is generated; what the build generates stays in the build
# folders. Outside a git checkout there is no list of tracked files, so it checks nothing and
# says so. Usage: format_check.sh [CLANG_FORMAT]
set -u
cd "$(dirname "$0")/.." || exit 1
format=${1:-clang-format-14}
if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    echo "format-check: not a git checkout, no source checked"
    exit 0
fi
if ! command -v "$format" >/dev/null 2>&1; then
    echo "format-check: $format is not installed"
    exit 1
fi
checked=0
differ=0
# No tracked name holds a blank or a newline.
for file in $(git ls-files -- '*.c' '*.h' '*.cpp' '*.hpp'); do
    # Deleted but not yet committed.
    [ -f "$file" ] || continue
    checked=$((checked + 1))
    if ! "$format" --dry-run -Werror "$file" >/dev/null 2>&1; then
        echo "format-check: $file differs from .clang-format ($format -i $file)"
        differ=$((differ + 1))
    fi
done
if [ "$differ" -gt 0 ]; then
    echo "format-check: $differ of $checked C and C++ sources differ from .clang-format"
    exit 1
fi
echo "format-check: all $checked C and C++ sources as .clang-format lays them out"
