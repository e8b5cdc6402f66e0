#!/bin/sh
# The man page renders without a warning and names every option and window key that the
# program's --help lists, so the two cannot drift apart. Usage: check_man_page.sh PROGRAM PAGE
set -eu
program=$1
page=$2
if ! command -v groff >/dev/null 2>&1; then
    echo "groff is not installed: man page not checked"
    exit 77
fi

warnings=$(groff -man -Tutf8 -ww -z "$page" 2>&1)
if [ -n "$warnings" ]; then
    echo "groff warns about $page:"
    echo "$warnings"
    exit 1
fi

# Plain text, no hyphenation and long lines, so no option is broken across two lines.
text=$(groff -man -Tascii -rHY=0 -rLL=250n -P-cbou "$page")
help=$("$program" --help)

# Options are the words in dashes on the lines that start with one; keys are F1 to F12.
options=$(printf '%s\n' "$help" | grep -E '^ +-' | grep -oE '(^|[ ,])--?[A-Za-z][A-Za-z0-9-]*' |
    sed 's/^[ ,]*//' | sort -u)
keys=$(printf '%s\n' "$help" | grep -oE '\<F1?[0-9]\>' | sort -u || true)
if [ -z "$options" ]; then
    echo "no options found in $program --help"
    exit 1
fi

missing=""
for word in $options $keys; do
    if ! printf '%s\n' "$text" | grep -qE -- "(^|[^A-Za-z0-9-])$word([^A-Za-z0-9-]|\$)"; then
        missing="$missing $word"
    fi
done
if [ -n "$missing" ]; then
    echo "$page does not name what --help lists:$missing"
    exit 1
fi
echo "$page renders and names all $(echo $options $keys | wc -w) options and keys of --help"
