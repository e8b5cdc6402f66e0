#!/bin/sh
# Gathers the pages into one folder with an index page: the demo from the web build, and
# examples/hello built as a user builds it, with emcmake against the web build's installed
# package; each page with its manifest and the service worker that keeps it for playing
# offline. Usage: web_pages.sh WEB_BUILD_DIR OUT_DIR
set -eu
build=$(cd "$1" && pwd)
out=$2
root=$(cd "$(dirname "$0")/.." && pwd)
package="$build/package"
log="$build/pages.log"

rm -rf "$package"
{
    cmake --install "$build" --prefix "$package" &&
    # emcmake's own test runner flag is one node 20 refuses; nothing here runs it, but name
    # node alone all the same.
    emcmake cmake -S "$root/examples/hello" -B "$build/hello" -G Ninja \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_FIND_ROOT_PATH="$package" \
        "-DCMAKE_CROSSCOMPILING_EMULATOR=$(command -v node)" &&
    cmake --build "$build/hello"
} >"$log" 2>&1 || {
    tail -n 30 "$log" >&2
    echo "building the hello page failed (log: $log)" >&2
    exit 1
}
mkdir -p "$out"
for page in "$build/biosrt-demo" "$build/hello/hello"; do
    cp "$page.html" "$page.js" "$page.wasm" "$out/"
done
cp "$root/backends/web/index.html" "$out/"
python3 "$root/backends/web/page_offline.py" "$out" biosrt-demo hello
