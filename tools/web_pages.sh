#!/bin/sh
# Gathers the pages into one folder with an index page: the demo from the web build, and
# examples/hello and examples/picture built as a user builds them, with emcmake against the web
# build's installed package; the picture's assets are converted by the native build's
# biosrt-assets, found on PATH; each page with its manifest and the service worker that keeps it
# for playing offline. Usage: web_pages.sh WEB_BUILD_DIR OUT_DIR NATIVE_BUILD_DIR
set -eu
build=$(cd "$1" && pwd)
out=$2
native=$(cd "$3" && pwd)
root=$(cd "$(dirname "$0")/.." && pwd)
package="$build/package"
log="$build/pages.log"

# Each example as a page; emcmake's own test runner flag is one node 20 refuses; nothing here
# runs it, but name node alone all the same.
build_page() {
    PATH="$native:$PATH" emcmake cmake -S "$root/examples/$1" -B "$build/$1" -G Ninja \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_FIND_ROOT_PATH="$package" \
        "-DCMAKE_CROSSCOMPILING_EMULATOR=$(command -v node)" &&
    PATH="$native:$PATH" cmake --build "$build/$1"
}

rm -rf "$package"
{
    cmake --install "$build" --prefix "$package" &&
    build_page hello &&
    build_page picture
} >"$log" 2>&1 || {
    tail -n 30 "$log" >&2
    echo "building the hello and picture pages failed (log: $log)" >&2
    exit 1
}
mkdir -p "$out"
for page in "$build/biosrt-demo" "$build/hello/hello" "$build/picture/picture"; do
    cp "$page.html" "$page.js" "$page.wasm" "$out/"
done
cp "$root/backends/web/index.html" "$out/"
python3 "$root/backends/web/page_offline.py" "$out" biosrt-demo hello picture
