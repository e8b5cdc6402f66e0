#!/bin/sh
# The library's man page renders without a warning, names every entry and constant of the
# public headers (a constant by its name or by a family such as BUTTON_*), and its example
# compiles. Usage: check_library_page.sh PAGE CC INCLUDE_DIR HEADER...
set -eu
page=$1
cc=$2
include=$3
shift 3
. "$(dirname "$0")/page_text.sh"
has_word() {
    printf '%s\n' "$text" | grep -qE -- "(^|[^A-Za-z0-9_])$1([^A-Za-z0-9_]|\$)"
}

# Entries: the names declared with a parameter list at the start of a line.
entries=$(cat "$@" | grep -oE '^[A-Za-z_][A-Za-z0-9_ *]*[ *]\**[a-z_][a-z0-9_]*\(' |
    grep -oE '[a-z_][a-z0-9_]*\($' | tr -d '(' | sort -u)
constants=$(cat "$@" | grep -oE '^ +[A-Z][A-Z0-9_]+ =' | tr -d ' =' | sort -u)
families=$(printf '%s\n' "$text" | grep -oE '[A-Z][A-Z0-9_]*\*' | tr -d '*' | sort -u)
if [ -z "$entries" ] || [ -z "$constants" ]; then
    echo "no entries or constants found in $*"
    exit 1
fi
missing=""
for entry in $entries ServiceRegisters; do
    has_word "$entry" || missing="$missing $entry"
done
for constant in $constants; do
    has_word "$constant" && continue
    named=""
    for family in $families; do
        case $constant in "$family"*) named=yes ;; esac
    done
    [ -n "$named" ] || missing="$missing $constant"
done
if [ -n "$missing" ]; then
    echo "$page does not name what the headers declare:$missing"
    exit 1
fi

# The example: from its #include to the end of the block it stands in.
example=$(mktemp --suffix=.c)
trap 'rm -f "$example"' EXIT
printf '%s\n' "$text" | sed -n '/^EXAMPLE/,/^SEE ALSO/p' | sed -n '/#include/,$p' |
    sed '/^SEE ALSO/d' >"$example"
if ! "$cc" -std=c11 -Wall -Wextra -Wpedantic -Werror -fsyntax-only -I "$include" "$example"; then
    echo "the example of $page does not compile:"
    cat "$example"
    exit 1
fi
echo "$page renders, names all $(echo $entries | wc -w) entries and" \
    "$(echo $constants | wc -w) constants, and its example compiles"
