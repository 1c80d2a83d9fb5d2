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
# Wine maps Windows file names to Unix ones through the locale's character
# set, and the tests make files with Cyrillic names: a UTF-8 locale, whatever
# the caller's environment has (tests that need another set their own).
export LC_ALL=C.UTF-8

cmake --preset windows-core -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
cmake --build --preset windows-core -j "$jobs"

# One Wine server and one set of Wine's own services for the whole run,
# instead of one per test program. The services are started here, with the
# output going nowhere, because they would otherwise inherit the pipe through
# which ctest reads a test's output and keep it open after the test ended.
mkdir -p "$WINEPREFIX"
wineserver --persistent
trap 'wineserver --kill' EXIT
# Creating a prefix takes seconds; it is made once and kept with the build.
if [ -f "$WINEPREFIX/system.reg" ]; then
    wineboot > /dev/null 2>&1 < /dev/null
else
    wineboot --init > /dev/null 2>&1 < /dev/null
fi
ctest --preset windows-core -j "$jobs"
