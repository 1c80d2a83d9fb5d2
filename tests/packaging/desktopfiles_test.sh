#!/usr/bin/env bash
# Validates the desktop entry and the AppStream metadata with the desktops'
# own checkers; skips (77) where a checker is not installed.
# Usage: desktopfiles_test.sh DATA_FOLDER
set -uo pipefail

data=$1
command -v desktop-file-validate >/dev/null && command -v appstreamcli >/dev/null || exit 77

status=0
desktop-file-validate "$data/io.github.pictavo.Pictavo.desktop" || status=1
appstreamcli validate --no-net --no-color "$data/io.github.pictavo.Pictavo.metainfo.xml" || status=1
exit $status
