#!/usr/bin/env bash
# Checks the formatting, builds Pictavo with warnings as errors, runs clang-tidy
# over src/ with the project's checks, and runs the whole test suite twice: in the release build (GCC) and under AddressSanitizer
# and UndefinedBehaviorSanitizer (clang); builds the Debian package and checks
# it with lintian; runs the portable core's tests on Windows (under Wine); then
# runs every fuzz target for a short while.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
fuzz_seconds=${PICTAVO_FUZZ_SECONDS:-5}

git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror

cmake --preset release -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
cmake --build --preset release -j "$jobs"
ctest --preset release -j "$jobs"

# clang-tidy with the checks of .clang-tidy; any warning fails the run.
tidy_log=$(mktemp)
if ! run-clang-tidy -p build/release -j "$jobs" -quiet "$PWD/src/" > "$tidy_log" 2>&1 \
    || grep -q "warning:" "$tidy_log"; then
    grep -A3 "warning:\|error:" "$tidy_log" || tail -n 40 "$tidy_log"
    rm -f "$tidy_log"
    exit 1
fi
rm -f "$tidy_log"

# The Debian package from the release build, held to Debian's own checker.
package=$(scripts/package.sh)
if command -v lintian >/dev/null; then
    lintian --allow-root --fail-on error,warning "$package"
fi

cmake --preset asan -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs"

# The portable core cross-built for Windows, its tests under Wine.
scripts/test-windows.sh

corpus_root=$(mktemp -d)
trap 'rm -rf "$corpus_root"' EXIT

# One fuzz target for a short while; its log is shown when it fails.
fuzz_one() {
    local target=$1 name
    name=$(basename "$target")
    mkdir -p "$corpus_root/$name"
    # New inputs go to the scratch folder; the committed seeds are read only.
    local seeds=fuzz/corpus/$name
    [ -d "$seeds" ] || seeds=
    echo "fuzzing $name for ${fuzz_seconds}s"
    ASAN_OPTIONS=detect_leaks=0 "$target" -max_total_time="$fuzz_seconds" -rss_limit_mb=2048 \
        -print_final_stats=0 "$corpus_root/$name" $seeds > "$corpus_root/$name.log" 2>&1 || {
        tail -n 60 "$corpus_root/$name.log"
        return 1
    }
}
export -f fuzz_one
export corpus_root fuzz_seconds

# The targets run side by side, one per core.
find build/asan/bin -maxdepth 1 -name '*_fuzz' -type f -perm -u+x -print0 | sort -z \
    | xargs -0 -n 1 -P "$jobs" bash -c 'fuzz_one "$0"'
echo "all tests passed"
