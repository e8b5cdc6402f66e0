# Sourced by the man page checks with $page set: the check ends with 77 where groff is missing
# and 1 where groff warns about the page; otherwise $text holds the page as plain text, with no
# hyphenation and long lines, so that no word is broken across two lines.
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
