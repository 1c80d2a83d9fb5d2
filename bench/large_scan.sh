#!/bin/sh
# Scans a flash-like file of SIZE_MIB mebibytes (default 2048) for each kind
# and prints the time and peak memory of every run: the scan must stay small in
# memory whatever the size of its input.
# Usage: bench/large_scan.sh PICTAVO_CLI [SIZE_MIB]
set -eu
cli=$1
size=${2:-2048}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 - "$work/flash.bin" "$size" <<'PY'
import os, random, sys
path, mib = sys.argv[1], int(sys.argv[2])
random.seed(64)
chunk = 1 << 20
with open(path, "wb") as out:
    for i in range(mib):
        # Random code and data in the first half, erased flash in the second,
        # a few embedded files of each kind in every mebibyte.
        block = bytearray(os.urandom(chunk) if i < mib // 2 else b"\xff" * chunk)
        for start, end in ((b"GIF89a", b"\x00\x3b"), (b"\x89PNG\r\n\x1a\n", b"IEND\xae\x42\x60\x82"), (b"<?xml ", b" \x00")):
            at = random.randrange(0, chunk - 30000)
            body = bytes(random.choice(b"abcdefghijklmnopqrstuvwxyz") for _ in range(random.randrange(200, 2000)))
            file = start + body + end
            block[at:at + len(file)] = file
        out.write(block)
PY
for kind in gif png xml; do
    mkdir "$work/$kind"
    /usr/bin/time -f "$kind: %e s elapsed, %M KiB peak RSS" "$cli" scan "$work/flash.bin" --kind "$kind" -o "$work/$kind"
    rm -rf "$work/$kind"
done
