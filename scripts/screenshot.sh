#!/usr/bin/env bash
# Starts the window on FILE under a virtual display, runs the given steps and
# saves what the window shows as OUT.png.
#
#   scripts/screenshot.sh FILE OUT.png [STEP ...]
#
# FILE "-" starts the window without a file.
# Steps, in order:
#   row=N          select list row N (0 = first) with the keyboard
#   x1 .. x4       zoom (View > X1 .. X4)
#   r, g, b        toggle a colour channel (View > R, G, B)
#   alpha          toggle the Alpha view (View > Alpha)
#   transparency   click the transparency box
#   settings       open the Settings dialog (it stays open for the picture)
#   rclick=X,Y     right-click at X,Y of the window (a pop-up stays open)
#   click=X,Y      left-click at X,Y of the window (a dialog it opens stays open)
#   menu=M,N       open the M-th menu of the bar and choose its N-th entry
#                  (a negative N counts from the last entry)
#   type=TEXT      type TEXT and Return into what has the focus (a file dialog)
#   fit            View > Fit to window (Ctrl+0)
#   key=KEYS       press the keys, as xdotool names them (alt+e opens the Edit
#                  menu and leaves it open)
#   size=WxH       resize the window to W x H
#   wait=S         wait S seconds
# PICTAVO_LANGUAGE names the language file to start with (default English).
# PICTAVO_SCREEN sets the virtual screen (default 1024x768); with
# QT_SCALE_FACTOR=2 the window shows as on a high-density screen.
# PICTAVO_WHOLE_SCREEN=1 keeps the whole screen, for a dialog larger than the
# window.
# PICTAVO_QT_ARGS are handed to Qt, for example "-style Fusion -stylesheet
# dark.qss" for a dark look.
# Needs xvfb-run, xdotool and ImageMagick's import and convert.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -lt 2 ]; then
    sed -n '2,32p' "$0"
    exit 2
fi
file=$1
[ "$file" != "-" ] && file=$(realpath "$file")
out=$(realpath -m "$2")
shift 2

binary=${PICTAVO_BINARY:-build/release/bin/pictavo}
if [ ! -x "$binary" ]; then
    cmake --preset release > /dev/null
    cmake --build --preset release --target pictavo > /dev/null
fi
binary=$(realpath "$binary")

# A private program folder, so the screenshot neither reads nor changes the
# configuration of the build folder.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$binary" "$work/pictavo"
cp "$(dirname "$binary")"/*.lng "$work/" 2>/dev/null || true
printf 'Language=%s\r\n' "${PICTAVO_LANGUAGE:-English}" > "$work/Pictavo.ini"

cat > "$work/run.sh" <<'INNER'
#!/usr/bin/env bash
set -euo pipefail
work=$1; file=$2; out=$3; shift 3
read -r -a qt_args <<< "${PICTAVO_QT_ARGS:-}"
export TMP="$work"
# The file-type offer and anything else the program keeps per user stay in
# the private folder.
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config"
if [ "$file" = "-" ]; then "$work/pictavo" "${qt_args[@]}" & else "$work/pictavo" "${qt_args[@]}" "$file" & fi
app=$!
window=""
for _ in $(seq 50); do
    # The title names the open file before the program's name.
    window=$(xdotool search --onlyvisible --name "Pictavo v1.3$" 2>/dev/null | head -n1 || true)
    [ -n "$window" ] && break
    # Questions before the window (the file-type offer) are answered Cancel.
    question=$(xdotool search --onlyvisible --name "^Pictavo$" 2>/dev/null | head -n1 || true)
    if [ -n "$question" ]; then xdotool windowfocus "$question" key Escape 2>/dev/null || true; fi
    sleep 0.2
done
if [ -z "$window" ]; then
    echo "the window did not appear" >&2
    kill "$app"
    exit 1
fi
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$window")"
menu_bar=22

click() { xdotool mousemove --window "$window" "$1" "$2" click 1; sleep 0.3; }
keys() { xdotool key --window "$window" --delay 60 "$@"; sleep 0.3; }
# Opens File by mouse, moves right to the m-th menu (its first entry is then
# highlighted) and walks down to the n-th entry, or up from the first one,
# round to the last, when n is negative.
menu_entry() {
    click 15 10
    for _ in $(seq 2 "$1"); do keys Right; done
    if [ "$2" -lt 0 ]; then
        for _ in $(seq 1 $((-$2))); do keys Up; done
    else
        for _ in $(seq 2 "$2"); do keys Down; done
    fi
    keys Return
}
view_entry() { menu_entry 3 "$1"; }

for step in "$@"; do
    case "$step" in
        row=*)
            # In the list, which keeps its width at the window's right.
            click $((WIDTH - 150)) $((menu_bar + 480))
            keys Home
            n=${step#row=}
            for _ in $(seq "$n"); do keys Down; done ;;
        r) view_entry 1 ;;
        g) view_entry 2 ;;
        b) view_entry 3 ;;
        alpha) view_entry 4 ;;
        x[1-4]) view_entry $((4 + ${step#x})) ;;
        fit) keys ctrl+0 ;;
        transparency) click 30 $((menu_bar + 5 + 339 + 8)) ;;
        settings) xdotool mousemove --window "$window" 222 10 click 1 & sleep 1 ;;
        rclick=*)
            at=${step#rclick=}
            xdotool mousemove --window "$window" "${at%,*}" "${at#*,}" click 3 &
            sleep 1 ;;
        click=*)
            at=${step#click=}
            xdotool mousemove --window "$window" "${at%,*}" "${at#*,}" click 1 &
            sleep 1 ;;
        menu=*)
            at=${step#menu=}
            menu_entry "${at%,*}" "${at#*,}" & sleep 1 ;;
        key=*) sleep 0.3; xdotool key --delay 100 ${step#key=}; sleep 0.8 ;;
        type=*) sleep 0.5; xdotool type --delay 20 "${step#type=}"; xdotool key Return; sleep 1 ;;
        size=*)
            at=${step#size=}
            xdotool windowmove "$window" 0 0 windowsize "$window" "${at%x*}" "${at#*x}"
            sleep 0.8
            eval "$(xdotool getwindowgeometry --shell "$window")" ;;
        wait=*) sleep "${step#wait=}" ;;
        *) echo "unknown step $step" >&2; kill "$app"; exit 2 ;;
    esac
done
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$window")"
import -window root "$work/screen.png"
if [ -n "${PICTAVO_WHOLE_SCREEN:-}" ]; then
    cp "$work/screen.png" "$out"
else
    convert "$work/screen.png" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$out"
fi
kill "$app"
INNER
chmod +x "$work/run.sh"
xvfb-run -a -s "-screen 0 ${PICTAVO_SCREEN:-1024x768}x24" "$work/run.sh" "$work" "$file" "$out" "$@"
echo "$out"
