#!/usr/bin/env bash
# Installs the Debian packages Pictavo needs to build, test and be looked at.
# Each package is installed only when missing, so a second run needs no network.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-image-formats-plugins qt6-translations-l10n libpng-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    clang libclang-rt-14-dev clang-format clang-tidy git
    xvfb xauth imagemagick x11-utils xdotool
    xdg-utils shared-mime-info desktop-file-utils
    dpkg-dev file lintian appstream groff-base man-db
    g++-mingw-w64-x86-64-posix googletest wine wine64
    # scripts/bench.sh times the scan against it
    foremost
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
