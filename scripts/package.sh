#!/usr/bin/env bash
# Builds the Debian package of Pictavo: a release build, then cpack.
# Usage: scripts/package.sh [BUILD_DIR]   (default: build/release)
# Prints the path of the .deb it made.
set -euo pipefail

source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${1:-$source_dir/build/release}"

generator=()
if [ ! -f "$build_dir/CMakeCache.txt" ]; then
    generator=(-G Ninja)
fi
cmake -S "$source_dir" -B "$build_dir" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build_dir" --target pictavo pictavo-cli pictavo_docs -j"$(nproc)" >&2
(cd "$build_dir" && cpack -G DEB >/dev/null 2>&1) || { echo "cpack failed; run it in $build_dir to see why" >&2; exit 1; }

package="$(ls -t "$build_dir"/pictavo_*.deb | head -n 1)"
echo "$package"
