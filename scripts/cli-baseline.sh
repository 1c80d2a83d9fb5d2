#!/usr/bin/env bash
# Runs pictavo-cli over the demo fullflashes of all three platforms and keeps
# what every command prints, its exit code and every file it writes in OUTDIR,
# so two builds can be compared byte for byte with `diff -r OUTDIR1 OUTDIR2`.
#   scripts/cli-baseline.sh OUTDIR [PICTAVO-CLI]
# The commands run inside OUTDIR with relative paths, so the messages do not
# depend on where OUTDIR lies.
set -uo pipefail

if [ $# -lt 1 ]; then
    echo "usage: $0 OUTDIR [PICTAVO-CLI]" >&2
    exit 2
fi
root=$(cd "$(dirname "$0")/.." && pwd)
cli=$(realpath "${2:-$root/build/release/bin/pictavo-cli}")
out=$1
rm -rf "$out"
mkdir -p "$out"
cd "$out" || exit 1

# run NAME ARGS...: stdout, stderr and the exit code of one command.
run() {
    local name=$1
    shift
    "$cli" "$@" > "$name.out" 2> "$name.err"
    echo $? > "$name.rc"
}

for platform in sgold newsgold e71; do
    mkdir -p "$platform"
    (
        cd "$platform" || exit 1
        run make-demo make-demo demo.bin --platform "$platform"
        run info info demo.bin
        run info-json info --json demo.bin
        run list list demo.bin
        run list-json list --json demo.bin
        rows=$(($(wc -l < list.out) - 1))
        for ((n = 0; n < rows; ++n)); do
            run "show-$n" show demo.bin "$n"
        done
        run show-beyond show demo.bin "$rows"

        for format in bmp png gpf gpf2; do
            run "export-$format" export demo.bin --format "$format" -o "export-$format"
        done
        run export-entries export demo.bin --format png --entry 1 --entry 3 -o export-entries
        run export-again export demo.bin --format bmp -o export-bmp

        # Pictures to convert and to replace with: the demo's own, exported.
        bmp=$(ls export-bmp | head -n 2 | tail -n 1)
        png=$(ls export-png | head -n 3 | tail -n 1)
        gpf2=$(ls export-gpf2 | head -n 4 | tail -n 1)
        mkdir -p convert
        run convert-bmp-png convert "export-bmp/$bmp" convert/a.png
        run convert-png-bmp convert "export-png/$png" convert/b.bmp
        run convert-png-gpf2 convert "export-png/$png" convert/c.gpf2 --type 88
        run convert-bmp-gpf convert "export-bmp/$bmp" convert/d.gpf --type 08
        run convert-gpf2-png convert "export-gpf2/$gpf2" convert/e.png
        run convert-no-type convert "export-png/$png" convert/f.gpf2

        mkdir -p scan-gif scan-png scan-xml
        for kind in gif png xml; do
            run "scan-$kind" scan demo.bin --kind "$kind" -o "scan-$kind"
        done
        changed_png=$(ls scan-png | head -n 1)

        run patch patch demo.bin -o one.vkp --replace "3=export-bmp/$bmp" --replace "5=export-png/$png" \
            --change-png "scan-png/$changed_png"
        run patch-uncompressed patch demo.bin -o two.vkp --type 08 --replace "2=export-png/$png"
        mkdir -p replace-dir
        cp "export-bmp/$bmp" "replace-dir/$(ls export-bmp | head -n 7 | tail -n 1)"
        run patch-dir patch demo.bin -o three.vkp --replace-dir replace-dir
        run patch-empty-dir patch demo.bin -o four.vkp --replace-dir scan-xml
        run patch-nothing patch demo.bin -o five.vkp
        run patch-exists patch demo.bin -o one.vkp --replace "3=export-bmp/$bmp"
        for vkp in one two three four five; do
            run "check-patch-$vkp" check-patch demo.bin "$vkp.vkp"
        done
        run check-patch-json check-patch demo.bin one.vkp --json
        mkdir -p extract-vkp
        run extract-vkp extract-vkp one.vkp -o extract-vkp

        run backup-pit backup-pit demo.bin -o backup
        run rebuild-pit rebuild-pit demo.bin --from export-gpf2 -o rebuilt --replace "4=export-bmp/$bmp"
        run rebuild-pit-small rebuild-pit demo.bin --from replace-dir -o rebuilt-small --replace "4=export-bmp/$bmp"
    )
done
