#!/usr/bin/env bash
# Long random fuzzing, outside CI: every fuzz target of the asan build runs for
# SECONDS (default 600), side by side, from a seed of the clock. The corpus each
# one grows is kept in build/asan/fuzz-corpus/ so that the next run goes on
# from it; an input that crashes, leaks, times out or runs out of memory is
# saved under fuzz/regressions/<target>/, where the replay test of CI finds it
# once it is committed.
#
#   scripts/fuzz.sh [SECONDS]
#
# Replay one finding:   build/asan/bin/<target> fuzz/regressions/<target>/<file>
# Builds the asan preset when it is not built yet.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-600}
jobs=$(nproc)

if ! compgen -G "build/asan/bin/*_fuzz" > /dev/null; then
    cmake --preset asan
    cmake --build --preset asan -j "$jobs"
fi

logs=build/asan/fuzz-logs
mkdir -p "$logs"

fuzz_long() {
    local target=$1 name
    name=$(basename "$target")
    local corpus=build/asan/fuzz-corpus/$name findings=fuzz/regressions/$name
    mkdir -p "$corpus" "$findings"
    local seeds=()
    [ -d "fuzz/corpus/$name" ] && seeds+=("fuzz/corpus/$name")
    ASAN_OPTIONS=detect_leaks=1 "$target" -max_total_time="$seconds" -rss_limit_mb=2048 \
        -timeout=60 -print_final_stats=1 -artifact_prefix="$findings/" \
        "$corpus" "${seeds[@]}" > "$logs/$name.log" 2>&1 || true
    rmdir "$findings" 2> /dev/null || true
    local finding
    finding=$(grep -o "Test unit written to [^ ]*" "$logs/$name.log" | head -n 1 | cut -d' ' -f5 || true)
    local stats
    stats=$(grep -o "stat::number_of_executed_units: [0-9]*" "$logs/$name.log" | cut -d' ' -f2 || true)
    local coverage
    coverage=$(grep -o "cov: [0-9]* ft: [0-9]*" "$logs/$name.log" | tail -n 1 || true)
    if [ -n "$finding" ]; then
        echo "$name: ${stats:-?} runs, $coverage; FOUND $finding (replay: $target $finding)"
    else
        echo "$name: ${stats:-?} runs, $coverage; nothing found"
    fi
}
export -f fuzz_long
export seconds logs

echo "fuzzing every target for ${seconds}s, $jobs at a time; logs in $logs"
find build/asan/bin -maxdepth 1 -name '*_fuzz' -type f -perm -u+x -print0 | sort -z \
    | xargs -0 -n 1 -P "$jobs" bash -c 'fuzz_long "$0"' | sort
