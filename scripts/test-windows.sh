#!/usr/bin/env bash
# Cross-builds the part of Pictavo that needs no Qt for 64-bit Windows with
# MinGW-w64 and runs its tests under Wine, in a Wine prefix of its own inside
# the build folder so that the tests never touch the user's ~/.wine.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
build=build/windows-core
export WINEPREFIX="$PWD/$build/wineprefix"
export WINEDEBUG=-all

cmake --preset windows-core -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
cmake --build --preset windows-core -j "$jobs"

# Creating a prefix takes seconds; it is made once and kept with the build.
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    wineboot --init
fi
# One Wine server for the whole run instead of one per test program.
wineserver --persistent
trap 'wineserver --kill' EXIT
ctest --preset windows-core -j "$jobs"
