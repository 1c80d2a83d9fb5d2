#!/usr/bin/env bash
# Times Pictavo side by side with what a user would run instead, or with the
# floor no program can go below, and prints one Markdown table:
#   scan     the scan per kind of a 256 MiB file of random bytes with 100 PNG,
#            GIF and XML files planted, against `dd bs=1M` reading the same
#            file (the floor: the speed of reading it from the page cache),
#            against one `grep -c -a -F` pass for the kind's start marker (a
#            search pass, which reads every byte as the scan does) and
#            against foremost when installed; and the same scan inside one
#            process (scanner_bench, 64 MiB) against reading the file alone
#            there, without the start of a program on either side;
#   export   the PNG folder export of 2,000 pictures, against the BMP export,
#            against the BMP export followed by one ImageMagick
#            `mogrify -format png *.bmp` (a batch conversion: the fair anchor)
#            and against the BMP export followed by one `convert X.bmp X.png`
#            per picture (the pipeline users run from scripts);
#   open     info and list of a 128 MiB and a 512 MiB fullflash with a
#            2,500-entry table, against `pictavo-cli --help` (a bare start of
#            the same program), with their peak resident memory;
#   window   the window from its start until it is visible (mapped on a
#            virtual X display) with either fullflash, against its bare start
#            without a file, with its peak resident memory (needs xvfb-run and
#            python3);
#   patch    check-patch and apply-patch of a picture patch of two million
#            lines that moves every picture of a 64 MiB fullflash, against one
#            `cat` of the patch, with their peak resident memory held against
#            the patch's size; check-patch also against the community's parser
#            @sie-js/vkp under node, which only parses (only when
#            PICTAVO_SIE_VKP_DIR names a folder whose node_modules holds it,
#            as for the test that compares the two);
#   set      check-patch of a set of ten 100,000-line patches on a 64 MiB
#            fullflash, against one `cat` of the ten;
#   diff     diff-flash of two 128 MiB fullflashes of which 1 % of the bytes
#            differ, in runs of 1 to 32 bytes, writing and checking the patch,
#            against one `cat` of both files;
#   codec    decode and encode of a 240 x 320 picture per type code
#            (gpfcodec_bench's screen picture of flat areas, steps and noise).
#
#   scripts/bench.sh [--bin DIR] [SECTION...]
#
# Without SECTION every section runs, in the order above. The programs come
# from DIR (or PICTAVO_BENCH_BIN), an existing build's bin folder, as they
# are; without it the release preset is built when needed and used.
#
# Every command of a row runs in the same rounds, taking turns, several times;
# times are the median with the minimum in brackets. "Ratio" is the other
# command's time divided by Pictavo's: above 1, Pictavo is faster. "Goal" is
# what Pictavo's row is held to, and whether this run met it.
#
# The inputs are made in a scratch folder (about 1.3 GB), removed at the end.
# PICTAVO_BENCH_RUNS (default 5) sets the rounds of every row but the export
# and info/list (four times as many), PICTAVO_BENCH_EXPORT_RUNS (default 3)
# those of the export, whose per-picture converter pipeline takes about ten
# seconds a round. Not run by CI.
#
# A section is a function bench_NAME that races its commands and prints its
# rows; adding one is adding such a function and its name to all_sections.
set -euo pipefail
cd "$(dirname "$0")/.."

all_sections=(scan export open window patch set diff codec)
runs=${PICTAVO_BENCH_RUNS:-5}
export_runs=${PICTAVO_BENCH_EXPORT_RUNS:-3}
bin=${PICTAVO_BENCH_BIN:-}
sections=()
while [ $# -gt 0 ]; do
    case $1 in
    --bin)
        bin=${2:?--bin needs a folder}
        shift 2
        ;;
    -h | --help)
        sed -n '2,/^set -euo/p' "$0" | sed '$d'
        exit 0
        ;;
    *)
        sections+=("$1")
        shift
        ;;
    esac
done
[ ${#sections[@]} -gt 0 ] || sections=("${all_sections[@]}")

if [ -z "$bin" ]; then
    [ -f build/release/build.ninja ] || cmake --preset release > /dev/null
    cmake --build --preset release --target pictavo pictavo-cli make_bench_inputs side_by_side gpfcodec_bench \
        scanner_bench > /dev/null
    bin=build/release/bin
fi
bin=$(realpath "$bin")
for program in pictavo-cli make_bench_inputs side_by_side; do
    if [ ! -x "$bin/$program" ]; then
        echo "bench.sh: no $program in $bin" >&2
        exit 1
    fi
done
cli=$bin/pictavo-cli

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$bin/make_bench_inputs" "$work" > /dev/null
random=$work/random-256m.bin
pictures=$work/pictures-2000.bin

declare -A median minimum peak

# race RUNS LABEL PREPARE COMMAND ...: fills median, minimum and peak by label;
# a command that failed ends the script, since its time would mean nothing.
race() {
    if ! "$bin/side_by_side" "$@" > "$work/race.tsv"; then
        echo "bench.sh: a timed command failed; no table" >&2
        exit 1
    fi
    read_race < "$work/race.tsv"
}

# Lines of LABEL, runs, median, minimum, peak KiB, as the timers print them.
read_race() {
    local label med min kib
    while IFS=$'\t' read -r label _ med min kib; do
        median[$label]=$med
        minimum[$label]=$min
        peak[$label]=$kib
    done
}

seconds() {
    awk -v s="$1" 'BEGIN { if (s < 1) printf "%.1f ms", s * 1000; else printf "%.2f s", s }'
}

timing() {
    echo "$(seconds "${median[$1]}") ($(seconds "${minimum[$1]}"))"
}

# The other command's median time divided by Pictavo's.
ratio() {
    awk -v a="${median[$2]}" -v b="${median[$1]}" 'BEGIN { printf "%.2f", a / b }'
}

mebibytes() {
    awk -v k="$1" 'BEGIN { printf "%.1f MiB", k / 1024 }'
}

# met CONDITION: "yes" when the awk condition holds, else "NO".
met() {
    awk "BEGIN { exit !($1) }" && echo yes || echo NO
}

# Pictavo's median time at most LIMIT times the other's.
goal_time_within() {
    local times
    times=$(awk -v a="${median[$1]}" -v b="${median[$2]}" 'BEGIN { printf "%.2f", a / b }')
    echo "≤ $3× its time: $(met "$times <= $3") (${times}×)"
}

# Pictavo at least LIMIT times as fast as the other.
goal_speed_at_least() {
    local speed
    speed=$(awk -v a="${median[$1]}" -v b="${median[$2]}" 'BEGIN { printf "%.2f", b / a }')
    echo "≥ $3× its speed: $(met "$speed >= $3") (${speed}×)"
}

# The label's peak resident memory at most LIMIT MiB.
goal_memory_within() {
    echo "RSS ≤ $2 MiB: $(met "${peak[$1]} <= $2 * 1024")"
}

row() {
    echo "| $1 | $2 | $3 | $4 | $5 | $6 | $7 |"
}

marker_of() {
    case $1 in
    gif) printf 'GIF89a' ;;
    # grep reads lines: the signature up to its first line feed.
    png) printf '\x89PNG\r' ;;
    xml) printf '<?xml ' ;;
    esac
}

# foremost knows GIF and PNG; XML gets a rule of its own with the same markers.
foremost_args() {
    if [ "$1" = xml ]; then
        printf 'xml\ty\t1000000\t<?xml\\x20\t\\x20\\x00\n' > "$work/foremost-xml.conf"
        echo "-c $work/foremost-xml.conf"
    else
        echo "-t $1"
    fi
}

bench_scan() {
    local kind marker out found lines foremost_tool carved contestants
    foremost_tool=$(command -v foremost || true)
    for kind in gif png xml; do
        marker=$(marker_of "$kind")
        out=$work/scan-$kind
        found=$("$cli" scan "$random" --kind "$kind" -o "$out")
        lines=$(LC_ALL=C grep -c -a -F -e "$marker" "$random")
        contestants=(
            pictavo "rm -rf '$out'" "'$cli' scan '$random' --kind $kind -o '$out' > /dev/null"
            dd "" "dd if='$random' of=/dev/null bs=1M 2> /dev/null"
            # GNU grep stops at the first match when its output is /dev/null.
            grep "" "LC_ALL=C grep -c -a -F -e '$marker' '$random' > '$work/grep.count'"
        )
        if [ -n "$foremost_tool" ]; then
            contestants+=(foremost "rm -rf '$work/foremost'"
                "'$foremost_tool' -Q $(foremost_args "$kind") -i '$random' -o '$work/foremost'")
        fi
        race "$runs" "${contestants[@]}"
        row "scan --kind $kind, 256 MiB" "$(timing pictavo)" "dd bs=1M (reads the file: the floor)" "$(timing dd)" \
            "$(ratio pictavo dd)" "" "$found files; peak RSS $(mebibytes "${peak[pictavo]}"); with the program's start"
        row "" "" "grep -c -a -F (one search pass)" "$(timing grep)" "$(ratio pictavo grep)" "" "grep: $lines lines"
        if [ -n "$foremost_tool" ]; then
            carved=$(find "$work/foremost" -type f -name "*.$kind" | wc -l)
            row "" "" "foremost" "$(timing foremost)" "$(ratio pictavo foremost)" "" "$carved files"
        else
            row "" "" "foremost" "not installed" "" "" ""
        fi
    done
    bench_scan_in_process
}

# The scan and the plain read inside scanner_bench, both on a file in the page
# cache: the medians of its repetitions, taken as the timers' lines.
bench_scan_in_process() {
    local kind
    if [ ! -x "$bin/scanner_bench" ]; then
        row "scan in one process" "no scanner_bench in $bin" "" "" "" "" ""
        return
    fi
    "$bin/scanner_bench" --benchmark_filter='ScanKind/.*_warm|ReadOnly' --benchmark_repetitions="$runs" \
        --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true --benchmark_format=csv \
        2> /dev/null | awk -F, '$1 ~ /_median"$/ { name = $1; gsub(/"/, "", name); sub(/\/real_time_median$/, "", name);
            printf "%s\t%d\t%.6f\t%.6f\t0\n", name, $2, $3 / 1000, $3 / 1000 }' > "$work/scanner.tsv"
    read_race < "$work/scanner.tsv"
    for kind in gif png xml; do
        row "scan --kind $kind in one process, 64 MiB (scanner_bench)" "$(seconds "${median[ScanKind/${kind}_warm]}")" \
            "the file only read, 1 MiB at a time" "$(seconds "${median[ReadOnly]}")" \
            "$(ratio "ScanKind/${kind}_warm" ReadOnly)" "$(goal_speed_at_least "ScanKind/${kind}_warm" ReadOnly 0.5)" \
            "median of $runs"
    done
}

bench_export() {
    local out prepare contestants written convert_tool mogrify_tool
    convert_tool=
    for candidate in /usr/bin/convert /usr/bin/magick; do
        if [ -x "$candidate" ]; then
            convert_tool=$candidate
            break
        fi
    done
    mogrify_tool=$(command -v mogrify || true)
    out=$work/export
    prepare="rm -rf '$out' && mkdir '$out'"
    contestants=(
        png "$prepare" "'$cli' export '$pictures' --format png -o '$out' > /dev/null"
        bmp "$prepare" "'$cli' export '$pictures' --format bmp -o '$out' > /dev/null"
    )
    if [ -n "$mogrify_tool" ]; then
        contestants+=(mogrify "$prepare"
            "'$cli' export '$pictures' --format bmp -o '$out' > /dev/null && cd '$out' && '$mogrify_tool' -format png *.bmp")
    fi
    if [ -n "$convert_tool" ]; then
        cat > "$work/bmp-then-convert.sh" << EOF
set -e
'$cli' export '$pictures' --format bmp -o '$out' > /dev/null
for bmp in '$out'/*.bmp; do
    '$convert_tool' "\$bmp" "\${bmp%.bmp}.png"
done
EOF
        contestants+=(pipeline "$prepare" "sh '$work/bmp-then-convert.sh'")
    fi
    mkdir "$out"
    written=$("$cli" export "$pictures" --format png -o "$out")
    race "$export_runs" "${contestants[@]}"
    row "export --format png, 2,000 pictures" "$(timing png)" "--format bmp" "$(timing bmp)" "$(ratio png bmp)" \
        "$(goal_time_within png bmp 1.1)" "$written PNG files"
    if [ -n "$mogrify_tool" ]; then
        row "" "" "--format bmp + one mogrify -format png *.bmp" "$(timing mogrify)" "$(ratio png mogrify)" \
            "$(goal_speed_at_least png mogrify 6)" "a batch conversion"
    else
        row "" "" "--format bmp + one mogrify -format png *.bmp" "ImageMagick not installed" "" "" ""
    fi
    if [ -n "$convert_tool" ]; then
        row "" "" "--format bmp + convert per picture" "$(timing pipeline)" "$(ratio png pipeline)" "" \
            "the pipeline users run from scripts"
    else
        row "" "" "--format bmp + convert per picture" "ImageMagick not installed" "" "" ""
    fi
}

bench_open() {
    local small=$work/table-2500.bin large=$work/table-2500-512m.bin entries command size
    # Commands of a few milliseconds: four times the rounds.
    race $((runs * 4)) \
        info128 "" "'$cli' info '$small' > /dev/null" \
        list128 "" "'$cli' list '$small' > /dev/null" \
        info512 "" "'$cli' info '$large' > /dev/null" \
        list512 "" "'$cli' list '$large' > /dev/null" \
        help "" "'$cli' --help > /dev/null"
    entries=$(($("$cli" list "$small" | wc -l) - 1))
    for size in 128 512; do
        for command in info list; do
            row "$command, $size MiB fullflash, $entries entries" "$(timing "$command$size")" "pictavo-cli --help" \
                "$(timing help)" "$(ratio "$command$size" help)" \
                "$(goal_time_within "$command$size" help 1.5); $(goal_memory_within "$command$size" 48)" \
                "peak RSS $(mebibytes "${peak[$command$size]}")"
        done
    done
}

bench_window() {
    local folder=$work/window label size file
    if [ ! -x "$bin/pictavo" ] || ! command -v xvfb-run > /dev/null || ! command -v python3 > /dev/null; then
        row "window, start to visible" "needs pictavo, xvfb-run and python3" "" "" "" "" ""
        return
    fi
    # A program folder of its own, so the window's settings file is this
    # run's, and the file types registered, so no question comes first.
    mkdir -p "$folder"
    cp "$bin/pictavo" "$cli" "$folder/"
    cp "$bin"/*.lng "$folder/" 2> /dev/null || true
    printf 'Language=English\r\n' > "$folder/Pictavo.ini"
    (
        export TMP=$folder XDG_DATA_HOME=$folder/data XDG_CONFIG_HOME=$folder/config
        "$folder/pictavo-cli" associate > /dev/null
        xvfb-run -a -s "-screen 0 1280x1024x24" python3 bench/window_start.py "$runs" "$folder/pictavo" \
            "$work/table-2500.bin" "$work/table-2500-512m.bin" 2> /dev/null
    ) > "$work/window.tsv"
    read_race < "$work/window.tsv"
    for size in 128 512; do
        file=table-2500.bin
        [ "$size" = 512 ] && file=table-2500-512m.bin
        row "window, start to visible, $size MiB fullflash" "$(timing "$file")" "bare start (no file)" \
            "$(timing bare)" "$(ratio "$file" bare)" \
            "$(goal_time_within "$file" bare 1.5)$([ "$size" = 512 ] && echo "; $(goal_memory_within "$file" 80)")" \
            "peak RSS $(mebibytes "${peak[$file]}"); bare $(mebibytes "${peak[bare]}")"
    done
}

bench_patch() {
    local flash=$work/table-2500-64m.bin patch=$work/pictures-1750k.vkp patch_kib lines script contestants command
    patch_kib=$(($(stat -c %s "$patch") / 1024))
    lines=$(wc -l < "$patch")
    script="import { vkpParse } from '@sie-js/vkp'; import fs from 'fs';"
    script+=" vkpParse(fs.readFileSync(process.argv[1], 'latin1'));"
    # Every picture of the fullflash as a replacement: Save Patch writes a
    # patch of the same size as the one checked.
    mkdir -p "$work/replacements"
    "$cli" export "$flash" --format gpf2 -o "$work/replacements" > /dev/null
    contestants=(
        check "" "'$cli' check-patch '$flash' '$patch' > /dev/null"
        apply "rm -f '$work/applied.bin'" "'$cli' apply-patch '$flash' '$patch' -o '$work/applied.bin'"
        make "rm -f '$work/made.vkp'" "'$cli' patch '$flash' --replace-dir '$work/replacements' -o '$work/made.vkp'"
        cat "" "cat '$patch' > /dev/null"
    )
    local community=
    if [ -n "${PICTAVO_SIE_VKP_DIR:-}" ] && command -v node > /dev/null \
        && (cd "$PICTAVO_SIE_VKP_DIR" && node --input-type=module -e "$script" "$patch") > /dev/null 2>&1; then
        community=yes
        contestants+=(node "" "cd '$PICTAVO_SIE_VKP_DIR' && node --input-type=module -e \"$script\" '$patch'")
    fi
    race "$runs" "${contestants[@]}"
    for command in check apply; do
        row "$command-patch, 64 MiB fullflash, $lines-line patch ($(mebibytes "$patch_kib"))" "$(timing "$command")" \
            "cat of the patch" "$(timing cat)" "$(ratio "$command" cat)" \
            "≤ 2.5 s: $(met "${median[$command]} <= 2.5"); RSS ≤ 1.5 × the patch + 16 MiB: $(met \
                "${peak[$command]} <= 1.5 * $patch_kib + 16 * 1024")" \
            "peak RSS $(mebibytes "${peak[$command]}")"
        if [ "$command" = check ] && [ -n "$community" ]; then
            row "" "" "@sie-js/vkp under node (parses only)" "$(timing node)" "$(ratio check node)" "" \
                "peak RSS $(mebibytes "${peak[node]}")"
        elif [ "$command" = check ]; then
            row "" "" "@sie-js/vkp under node" "PICTAVO_SIE_VKP_DIR not set or not usable" "" "" ""
        fi
    done
    local made_kib
    made_kib=$(($(stat -c %s "$work/made.vkp") / 1024))
    row "patch --replace-dir, 64 MiB fullflash, every picture replaced ($(mebibytes "$made_kib") patch)" \
        "$(timing make)" "cat of the checked patch" "$(timing cat)" "$(ratio make cat)" \
        "≤ 3 s: $(met "${median[make]} <= 3"); RSS ≤ the patch + 64 MiB: $(met \
            "${peak[make]} <= $made_kib + 64 * 1024")" \
        "peak RSS $(mebibytes "${peak[make]}")"
}

bench_diff() {
    local older=$work/table-2500.bin newer=$work/table-2500-changed.bin
    race "$runs" \
        diff "rm -f '$work/diff.vkp'" "'$cli' diff-flash '$older' '$newer' -o '$work/diff.vkp' > /dev/null" \
        cat "" "cat '$older' '$newer' > /dev/null"
    row "diff-flash, two 128 MiB fullflashes, 1 % changed" "$(timing diff)" "cat of both" "$(timing cat)" \
        "$(ratio diff cat)" "" "peak RSS $(mebibytes "${peak[diff]}"); the patch is checked before it is written"
}

bench_set() {
    local flash=$work/table-2500-64m.bin patches=() n
    for n in 0 1 2 3 4 5 6 7 8 9; do
        patches+=("'$work/set-$n.vkp'")
    done
    race "$runs" \
        set "" "'$cli' check-patch '$flash' ${patches[*]} > /dev/null" \
        cat "" "cat ${patches[*]} > /dev/null"
    row "check-patch, 64 MiB fullflash, a set of ten 100,000-line patches" "$(timing set)" "cat of the patches" \
        "$(timing cat)" "$(ratio set cat)" "" "peak RSS $(mebibytes "${peak[set]}")"
}

bench_codec() {
    local code
    if [ ! -x "$bin/gpfcodec_bench" ]; then
        row "decode and encode, 240 x 320" "no gpfcodec_bench in $bin" "" "" "" "" ""
        return
    fi
    # name,iterations,real_time,...,"Mpixel/s","stored": one line per repetition.
    "$bin/gpfcodec_bench" --benchmark_filter='/screen$' --benchmark_repetitions="$runs" \
        --benchmark_enable_random_interleaving=true --benchmark_min_time=0.2 --benchmark_format=csv \
        2> /dev/null > "$work/codec.csv"
    for code in 01 05 07 08 0A 81 85 87 88 8A; do
        row "decode type $code, 240 x 320" "$(rate Decode "$code")" "encode" "$(rate Encode "$code")" "" "" ""
    done
}

rate() {
    local speeds count
    mapfile -t speeds < <(awk -F, -v name="\"$1/$2/screen\"" '$1 == name { print $11 }' "$work/codec.csv" | sort -g)
    count=${#speeds[@]}
    [ "$count" -gt 0 ] || return 0
    awk -v low="${speeds[$(((count - 1) / 2))]}" -v high="${speeds[$((count / 2))]}" -v best="${speeds[$((count - 1))]}" \
        'BEGIN { printf "%.0f Mpixel/s (best %.0f)", (low + high) / 2, best }'
}

cat << EOF
Pictavo $("$cli" --version 2> /dev/null | head -n 1) on $(nproc) cores ($(awk -F': ' '/model name/ { print $2; exit }' /proc/cpuinfo)), $(date -u '+%Y-%m-%d %H:%M UTC'), load average $(cut -d' ' -f1 /proc/loadavg) at the start
$runs rounds per row ($export_runs for the export, $((runs * 4)) for info and list), commands of a row taking turns; median (minimum).

EOF
row "Measurement" "Pictavo" "Compared with" "Its time" "Ratio" "Goal" "Notes"
row "---" "---" "---" "---" "---:" "---" "---"
for section in "${sections[@]}"; do
    if ! declare -F "bench_$section" > /dev/null; then
        echo "bench.sh: no section $section (there are: ${all_sections[*]})" >&2
        exit 2
    fi
    "bench_$section"
done
echo
echo "Load average $(cut -d' ' -f1 /proc/loadavg) at the end."
