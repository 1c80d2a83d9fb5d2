#!/usr/bin/env bash
# Checks the manual pages: groff and man render them without a warning, and
# pictavo-cli.1 describes every command and option that the program's own
# help lists.
# Usage: manpages_test.sh MAN_FOLDER PICTAVO_CLI
set -uo pipefail

pages=$1
cli=$2
failures=0

fail()
{
    echo "FAIL: $*"
    failures=$((failures + 1))
}

for page in "$pages/pictavo.1" "$pages/pictavo-cli.1"; do
    warnings=$(groff -man -ww -z "$page" 2>&1)
    [[ -z $warnings ]] || fail "groff warns about $page: $warnings"
    if command -v man >/dev/null; then
        warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
        [[ -z $warnings ]] || fail "man warns about $page: $warnings"
    fi
done

# The rendered page holds each described item at the start of an indented line.
text=$(groff -man -Tascii -P-cbou "$pages/pictavo-cli.1" 2>/dev/null)
described()
{
    grep -qE -- "^ {7}$1( |,|$)" <<<"$text"
}

commands=$("$cli" --help | sed -n '/^Commands:/,/^$/p' | awk 'NF && !/^Commands:/ {print $1}')
[[ -n $commands ]] || fail "no commands read from $cli --help"
for command in $commands; do
    described "$command" || fail "command $command is not described"
    for option in $("$cli" "$command" --help | head -n 1 | grep -oE -- '(^| |\[)--?[a-z-]+' | tr -d ' ['); do
        described "$option" || fail "option $option of $command is not described"
    done
done
for option in $("$cli" --help | sed -n '/^Global options:/,/^$/p' | awk '/^ +-/ {print $1}'); do
    described "$option" || fail "global option $option is not described"
done
for code in 0 1 2; do
    described "$code" || fail "exit code $code is not described"
done

if ((failures > 0)); then
    echo "$failures manual page check(s) failed"
    exit 1
fi
echo "manual pages checked"
