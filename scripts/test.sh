#!/usr/bin/env bash
# Checks the formatting, builds Pictavo with warnings as errors, runs clang-tidy
# over src/ with the project's checks, and runs the whole test suite twice: in the release build (GCC) and under AddressSanitizer
# and UndefinedBehaviorSanitizer (clang); builds the Debian package and checks
# it with lintian; runs the portable core's tests on Windows (under Wine); then
# runs every fuzz target over its saved inputs and a fixed number of new ones
# from a fixed seed, so that a given tree gives the same answer on every run.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)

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

# Every fuzz target replays its seeds and the inputs that once failed it, then
# tries a fixed number of new inputs made from a fixed seed: a given tree gives
# the same result on every machine. Long random runs are scripts/fuzz.sh's job.
fuzz_runs=${PICTAVO_FUZZ_RUNS:-10000}
fuzz_seed=${PICTAVO_FUZZ_SEED:-1}
fuzz_scratch=$(mktemp -d /tmp/pictavo-fuzz.XXXXXXXXXX)
trap 'rm -rf "$fuzz_scratch"' EXIT

fuzz_findings=build/asan/fuzz-findings
mkdir -p "$fuzz_findings"
# Without address randomisation the addresses a target sees, and so the paths
# it takes, are the same on every run.
fixed_addresses="setarch $(uname -m) -R"
$fixed_addresses true 2> /dev/null || fixed_addresses=

fuzz_fixed() {
    local target=$1 name log
    name=$(basename "$target")
    log=$fuzz_scratch/$name.log
    mkdir -p "$fuzz_scratch/$name"
    local inputs=()
    for saved in fuzz/corpus/$name fuzz/regressions/$name; do
        [ -d "$saved" ] && inputs+=("$saved")
    done
    # New inputs go to the scratch folder; the committed ones are read only.
    # What could make two runs of one tree differ is switched off: the table
    # of values compared at run time (it holds addresses), the re-reading of
    # the corpus and the memory and time watches (they go by the clock), and
    # the caller's environment, whose size moves the stack and so the depth
    # libFuzzer counts as coverage. One allocation over the limit is still a
    # finding, decided per input.
    if timeout 900 env -i PATH=/usr/bin:/bin ASAN_OPTIONS=detect_leaks=0:quarantine_size_mb=64 $fixed_addresses "$target" \
        -runs="$fuzz_runs" -seed="$fuzz_seed" -use_cmp=0 -use_memmem=0 -reload=0 -detect_leaks=0 \
        -malloc_limit_mb=1024 -rss_limit_mb=0 -timeout=0 -artifact_prefix="$fuzz_findings/$name-" \
        "$fuzz_scratch/$name" "${inputs[@]}" > "$log" 2>&1; then
        echo "$name: $(grep -o 'cov: [0-9]* ft: [0-9]* corp: [0-9]*' "$log" | tail -n 1)" > "$log.summary"
    else
        {
            tail -n 60 "$log"
            echo "$name FAILED; replay the input saved in $fuzz_findings with: build/asan/bin/$name FILE"
        } > "$log.summary"
        return 1
    fi
}
export -f fuzz_fixed
export fuzz_runs fuzz_seed fuzz_scratch fuzz_findings fixed_addresses

echo "fuzzing: $fuzz_runs new inputs per target from seed $fuzz_seed"
# The targets run side by side, one per core; their reports follow in name order.
fuzz_status=0
find build/asan/bin -maxdepth 1 -name '*_fuzz' -type f -perm -u+x -print0 | sort -z \
    | xargs -0 -n 1 -P "$jobs" bash -c 'fuzz_fixed "$0"' || fuzz_status=1
cat "$fuzz_scratch"/*.summary
[ "$fuzz_status" -eq 0 ]
echo "all tests passed"
