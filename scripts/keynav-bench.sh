#!/usr/bin/env bash
# How long the window takes to settle after a burst of Down presses in the
# picture list: the real window under a virtual display, driven by xdotool.
#
#   scripts/keynav-bench.sh FILE [PRESSES] [RUNS]
#
# Each run starts the window on FILE, selects the first row, sends PRESSES
# Down presses (default 200) as fast as xdotool can, then Ctrl+Q, and takes
# the time until the program has ended. A run with no presses gives the cost
# of the quit alone; the difference of the medians is what the presses cost.
# PICTAVO_BINARY names the program (default build/release/bin/pictavo).
# Needs xvfb-run and xdotool.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -lt 1 ]; then
    sed -n '2,13p' "$0"
    exit 2
fi
file=$(realpath "$1")
presses=${2:-200}
runs=${3:-5}
binary=$(realpath "${PICTAVO_BINARY:-build/release/bin/pictavo}")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$binary" "$work/pictavo"
cp "$(dirname "$binary")"/*.lng "$work/" 2>/dev/null || true

cat > "$work/run.sh" <<'INNER'
#!/usr/bin/env bash
set -euo pipefail
work=$1; file=$2; presses=$3; runs=$4
export TMP="$work" XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config"

# Seconds from the first press to the program's end.
one_run() {
    printf 'Language=English\r\n' > "$work/Pictavo.ini"
    "$work/pictavo" "$file" &
    local app=$! window="" question=""
    for _ in $(seq 100); do
        window=$(xdotool search --onlyvisible --name "Pictavo v1.3$" 2>/dev/null | head -n1 || true)
        [ -n "$window" ] && break
        # Questions before the window (the file-type offer) are answered Cancel.
        question=$(xdotool search --onlyvisible --name "^Pictavo$" 2>/dev/null | head -n1 || true)
        if [ -n "$question" ]; then xdotool windowfocus "$question" key Escape 2>/dev/null || true; fi
        sleep 0.1
    done
    [ -n "$window" ] || { echo "the window did not appear" >&2; kill "$app"; exit 1; }
    sleep 0.5
    xdotool mousemove --window "$window" 450 100 click 1
    xdotool key --window "$window" Home
    sleep 0.5
    local keys=()
    for _ in $(seq "$1"); do keys+=(Down); done
    local start end
    start=$(date +%s.%N)
    xdotool key --window "$window" --delay 0 "${keys[@]}" ctrl+q
    wait "$app" || true
    end=$(date +%s.%N)
    echo "$end - $start" | bc
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

quit=$(for _ in $(seq "$runs"); do one_run 0; done | median)
burst=$(for _ in $(seq "$runs"); do one_run "$presses"; done | median)
echo "quit alone: ${quit} s; ${presses} Down presses and quit: ${burst} s"
echo "the presses settled in $(echo "$burst - $quit" | bc) s (median of ${runs} runs)"
INNER
chmod +x "$work/run.sh"
xvfb-run -a -s "-screen 0 1024x768x24" "$work/run.sh" "$work" "$file" "$presses" "$runs"
