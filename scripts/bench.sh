#!/usr/bin/env bash
# Times Pictavo side by side with what a user would run instead and prints one
# Markdown table:
#   - scan per kind of a 256 MiB file of random bytes with 100 PNG, GIF and XML
#     files planted, against one `grep -c -a -F` pass for the kind's start
#     marker (the memory-speed floor) and against foremost when installed;
#   - the PNG folder export of 2,000 pictures, against the BMP export followed
#     by one ImageMagick `convert X.bmp X.png` per picture, and against the BMP
#     export alone;
#   - info and list of a 128 MiB fullflash with a 2,500-entry table: time and
#     peak resident memory, against one `cat` of the file;
#   - check-patch and apply-patch of a picture patch of two million lines on a
#     64 MiB fullflash: time and peak resident memory against the patch's size;
#   - decode and encode of a 240 x 320 picture per type code (gpfcodec_bench's
#     screen picture of flat areas, gradient steps and noise).
# Every command of a row runs in the same rounds, taking turns, several times;
# times are the median with the minimum in brackets, speeds the median with
# the best. "Ratio" is the other
# command's time divided by Pictavo's: above 1, Pictavo is faster.
#
# Builds the release preset when needed and makes its inputs itself in a
# scratch folder (about 420 MiB), removed at the end.
# PICTAVO_BENCH_RUNS (default 5) sets the rounds of every row but the export,
# PICTAVO_BENCH_EXPORT_RUNS (default 3) those of the export, whose converter
# pipeline takes about a minute a round. Not run by CI.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${PICTAVO_BENCH_RUNS:-5}
export_runs=${PICTAVO_BENCH_EXPORT_RUNS:-3}
bin=$PWD/build/release/bin

[ -f build/release/build.ninja ] || cmake --preset release > /dev/null
cmake --build --preset release --target pictavo-cli make_bench_inputs side_by_side gpfcodec_bench > /dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$bin/make_bench_inputs" "$work" > /dev/null
random=$work/random-256m.bin
pictures=$work/pictures-2000.bin
table=$work/table-2500.bin
cli=$bin/pictavo-cli

# ImageMagick's own convert, where Debian puts it.
convert_tool=
for candidate in /usr/bin/convert /usr/bin/magick; do
    if [ -x "$candidate" ]; then
        convert_tool=$candidate
        break
    fi
done
foremost_tool=$(command -v foremost || true)

declare -A median minimum peak

# race RUNS LABEL PREPARE COMMAND ...: fills median, minimum and peak by label;
# a command that failed ends the script, since its time would mean nothing.
race() {
    local label runs_done med min kib
    if ! "$bin/side_by_side" "$@" > "$work/race.tsv"; then
        echo "bench.sh: a timed command failed; no table" >&2
        exit 1
    fi
    while IFS=$'\t' read -r label runs_done med min kib; do
        median[$label]=$med
        minimum[$label]=$min
        peak[$label]=$kib
    done < "$work/race.tsv"
}

seconds() {
    awk -v s="$1" 'BEGIN { if (s < 1) printf "%.1f ms", s * 1000; else printf "%.2f s", s }'
}

timing() {
    echo "$(seconds "${median[$1]}") ($(seconds "${minimum[$1]}"))"
}

ratio() {
    awk -v a="${median[$2]}" -v b="${median[$1]}" 'BEGIN { printf "%.2f", a / b }'
}

mebibytes() {
    awk -v k="$1" 'BEGIN { printf "%.1f MiB", k / 1024 }'
}

row() {
    echo "| $1 | $2 | $3 | $4 | $5 | $6 |"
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
printf 'xml\ty\t1000000\t<?xml\\x20\t\\x20\\x00\n' > "$work/foremost-xml.conf"
foremost_args() {
    if [ "$1" = xml ]; then
        echo "-c $work/foremost-xml.conf"
    else
        echo "-t $1"
    fi
}

cat << EOF
Pictavo $("$cli" --version 2>/dev/null | head -n 1) on $(nproc) cores ($(awk -F': ' '/model name/ { print $2; exit }' /proc/cpuinfo)), $(date -u '+%Y-%m-%d %H:%M UTC')
$runs rounds per row ($export_runs for the export), commands of a row taking turns; median (minimum).

EOF
row "Measurement" "Pictavo" "Compared with" "Its time" "Ratio" "Notes"
row "---" "---" "---" "---" "---:" "---"

for kind in gif png xml; do
    marker=$(marker_of "$kind")
    out=$work/scan-$kind
    found=$("$cli" scan "$random" --kind "$kind" -o "$out")
    lines=$(LC_ALL=C grep -c -a -F -e "$marker" "$random")
    contestants=(
        pictavo "rm -rf '$out'" "'$cli' scan '$random' --kind $kind -o '$out' > /dev/null"
        # GNU grep stops at the first match when its output is /dev/null.
        grep "" "LC_ALL=C grep -c -a -F -e '$marker' '$random' > '$work/grep.count'"
    )
    if [ -n "$foremost_tool" ]; then
        contestants+=(foremost "rm -rf '$work/foremost'"
            "'$foremost_tool' -Q $(foremost_args "$kind") -i '$random' -o '$work/foremost'")
    fi
    race "$runs" "${contestants[@]}"
    row "scan --kind $kind, 256 MiB" "$(timing pictavo)" "grep -c -a -F" "$(timing grep)" "$(ratio pictavo grep)" \
        "$found files; grep: $lines lines"
    if [ -n "$foremost_tool" ]; then
        carved=$(find "$work/foremost" -type f -name "*.$kind" | wc -l)
        row "" "" "foremost" "$(timing foremost)" "$(ratio pictavo foremost)" "$carved files"
    else
        row "" "" "foremost" "not installed" "" ""
    fi
done

out=$work/export
prepare="rm -rf '$out' && mkdir '$out'"
contestants=(
    png "$prepare" "'$cli' export '$pictures' --format png -o '$out' > /dev/null"
    bmp "$prepare" "'$cli' export '$pictures' --format bmp -o '$out' > /dev/null"
)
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
if [ -n "$convert_tool" ]; then
    row "export --format png, 2,000 pictures" "$(timing png)" "--format bmp + convert per picture" \
        "$(timing pipeline)" "$(ratio png pipeline)" "$written PNG files"
else
    row "export --format png, 2,000 pictures" "$(timing png)" "--format bmp + convert per picture" \
        "ImageMagick not installed" "" ""
fi
row "" "" "--format bmp" "$(timing bmp)" "$(ratio png bmp)" "PNG takes $(ratio bmp png)x the BMP time"

file_kib=$(($(stat -c %s "$table") / 1024))
race "$runs" \
    info "" "'$cli' info '$table' > /dev/null" \
    list "" "'$cli' list '$table' > /dev/null" \
    cat "" "cat '$table' > /dev/null"
entries=$(($("$cli" list "$table" | wc -l) - 1))
for command in info list; do
    share=$(awk -v p="${peak[$command]}" -v f="$file_kib" 'BEGIN { printf "%.0f", 100 * p / f }')
    row "$command, 128 MiB fullflash, $entries entries" "$(timing "$command")" "cat (reads the file once)" \
        "$(timing cat)" "$(ratio "$command" cat)" "peak RSS $(mebibytes "${peak[$command]}") ($share% of the file)"
done

# A picture patch that moves every picture of a 64 MiB fullflash, checked and
# applied; its memory is held against the patch's size.
flash64=$work/table-2500-64m.bin
picture_patch=$work/pictures-1750k.vkp
patch_kib=$(($(stat -c %s "$picture_patch") / 1024))
patch_lines=$(wc -l < "$picture_patch")
race "$runs" \
    check "" "'$cli' check-patch '$flash64' '$picture_patch' > /dev/null" \
    apply "rm -f '$work/applied.bin'" "'$cli' apply-patch '$flash64' '$picture_patch' -o '$work/applied.bin'" \
    catpatch "" "cat '$picture_patch' > /dev/null"
for command in check apply; do
    share=$(awk -v p="${peak[$command]}" -v f="$patch_kib" 'BEGIN { printf "%.2f", p / f }')
    row "$command-patch, 64 MiB fullflash, $patch_lines-line patch ($(mebibytes "$patch_kib"))" \
        "$(timing "$command")" "cat of the patch" "$(timing catpatch)" "$(ratio "$command" catpatch)" \
        "peak RSS $(mebibytes "${peak[$command]}") (${share}x the patch); goal 2.5 s, 1.5x the patch + 16 MiB"
done

# name,iterations,real_time,...,"Mpixel/s","stored": one line per repetition.
"$bin/gpfcodec_bench" --benchmark_filter='/screen$' --benchmark_repetitions="$runs" \
    --benchmark_enable_random_interleaving=true --benchmark_min_time=0.2 --benchmark_format=csv \
    2> /dev/null > "$work/codec.csv"
rate() {
    local speeds count
    mapfile -t speeds < <(awk -F, -v name="\"$1/$2/screen\"" '$1 == name { print $11 }' "$work/codec.csv" | sort -g)
    count=${#speeds[@]}
    [ "$count" -gt 0 ] || return 0
    awk -v low="${speeds[$(((count - 1) / 2))]}" -v high="${speeds[$((count / 2))]}" -v best="${speeds[$((count - 1))]}" \
        'BEGIN { printf "%.0f Mpixel/s (best %.0f)", (low + high) / 2, best }'
}
for code in 01 05 07 08 0A 81 85 87 88 8A; do
    row "decode type $code, 240 x 320" "$(rate Decode "$code")" "encode" "$(rate Encode "$code")" "" ""
done
