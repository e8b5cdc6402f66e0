#!/bin/sh
# The converter's man page renders without a warning and names every command and every
# option that the commands' --help lists. Usage: check_man_page.sh BIOSRT-ASSETS PAGE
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
text=$(groff -man -Tascii -rHY=0 -rLL=250n -P-cbou "$page")
help=""
for command in tiles map sprites font; do
    help="$help
$("$program" "$command" --help)"
done
options=$(printf '%s\n' "$help" | grep -E '^ +-' | grep -oE '(^|[ ,])--?[A-Za-z][A-Za-z0-9-]*' |
    sed 's/^[ ,]*//' | sort -u)
missing=""
for word in tiles map sprites font $options; do
    if ! printf '%s\n' "$text" | grep -qE -- "(^|[^A-Za-z0-9-])$word([^A-Za-z0-9-]|\$)"; then
        missing="$missing $word"
    fi
done
if [ -n "$missing" ]; then
    echo "$page does not name what --help lists:$missing"
    exit 1
fi
echo "$page renders and names all four commands and $(echo $options | wc -w) options"
