#!/bin/sh
# Configures a build folder for Ninja, quietly: CMake's output goes to DIR/configure.log and
# is shown only when it fails. A folder made with another generator is configured afresh (its
# cache and CMake's own files go; the rest stays). Settings written ?-DNAME=VALUE apply only
# when the cache is new, so a folder made for the tests keeps them when the demo is built.
# Usage: configure.sh DIR [-DNAME=VALUE | ?-DNAME=VALUE]...
set -eu
dir=$1
shift
cache="$dir/CMakeCache.txt"

if [ -f "$cache" ] && ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$cache"; then
    echo "$dir: made with another generator, configuring it afresh for Ninja"
    rm -rf "$cache" "$dir/CMakeFiles"
fi
fresh=no
[ -f "$cache" ] || fresh=yes

settings=""
for setting in "$@"; do
    case "$setting" in
        \?*) [ "$fresh" = yes ] && settings="$settings ${setting#\?}" ;;
        *) settings="$settings $setting" ;;
    esac
done

mkdir -p "$dir"
log="$dir/configure.log"
# shellcheck disable=SC2086 # the settings are words without blanks
if ! cmake -S . -B "$dir" -G Ninja $settings >"$log" 2>&1; then
    cat "$log" >&2
    echo "configuring $dir failed (log: $log)" >&2
    exit 1
fi
