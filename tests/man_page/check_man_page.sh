#!/bin/sh
# The man page renders without a warning and names every option and window key that the
# program's --help lists, so the two cannot drift apart.
# Usage: check_man_page.sh PROGRAM PAGE [COMMAND...]
set -eu
program=$1
page=$2
. "$(dirname "$0")/page_text.sh"

# A program with commands (COMMAND...) has a --help for each, and the page names the commands.
if [ $# -gt 2 ]; then
    shift 2
    commands="$*"
    help=""
    for command in $commands; do
        help="$help
$("$program" "$command" --help)"
    done
else
    commands=""
    help=$("$program" --help)
fi

# Options are the words in dashes on the lines that start with one; keys are F1 to F12.
options=$(printf '%s\n' "$help" | grep -E '^ +-' | grep -oE '(^|[ ,])--?[A-Za-z][A-Za-z0-9-]*' |
    sed 's/^[ ,]*//' | sort -u)
keys=$(printf '%s\n' "$help" | grep -oE '\<F1?[0-9]\>' | sort -u || true)
if [ -z "$options" ]; then
    echo "no options found in $program --help"
    exit 1
fi

missing=""
for word in $commands $options $keys; do
    if ! printf '%s\n' "$text" | grep -qE -- "(^|[^A-Za-z0-9-])$word([^A-Za-z0-9-]|\$)"; then
        missing="$missing $word"
    fi
done
if [ -n "$missing" ]; then
    echo "$page does not name what --help lists:$missing"
    exit 1
fi
echo "$page renders and names all $(echo $commands $options $keys | wc -w) commands, options and keys of --help"
