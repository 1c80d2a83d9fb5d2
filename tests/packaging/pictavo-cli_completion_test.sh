#!/usr/bin/env bash
# Runs the bash completion of pictavo-cli on typed command lines and compares
# the offered words; checks that every command and option the program itself
# lists is offered.
# Usage: pictavo-cli_completion_test.sh COMPLETION_SCRIPT PICTAVO_CLI
set -uo pipefail

completion=$(realpath "$1")
cli=$(realpath "$2")
# shellcheck source=/dev/null
source "$completion"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/files/pictures" "$work/program/bin" "$work/program/share/pictavo" "$work/config"
touch "$work/files/demo.bin" "$work/files/new.vkp" "$work/files/logo.png"
touch "$work/program/bin/pictavo-cli" "$work/program/share/pictavo/English.lng" \
    "$work/program/share/pictavo/Russian.lng" "$work/program/share/pictavo/ReadMe.txt"
mkdir -p "$work/config/pictavo" && touch "$work/config/pictavo/Klingon.lng" "$work/config/pictavo/Pictavo.ini"
cd "$work/files" || exit 1
export XDG_CONFIG_HOME=$work/config

failures=0

# Completes the last word of the line (an empty last word when the line ends
# in a blank), split as bash splits it; prints the offered words sorted.
offered()
{
    local line=$1
    local breaks=${2:-}
    local -a words
    read -r -a words <<<"$line"
    [[ $line == *" " ]] && words+=("")
    if [[ -n $breaks ]]; then
        local -a split=()
        local word
        for word in "${words[@]}"; do
            while [[ $word == *=* ]]; do
                split+=("${word%%=*}" "=")
                word=${word#*=}
            done
            split+=("$word")
        done
        # A trailing "=" stands alone as the word being completed.
        if [[ ${split[-1]} == "" && ${split[-2]} == "=" && $line != *" " ]]; then
            unset 'split[-1]'
        fi
        words=("${split[@]}")
    fi
    COMP_WORDS=("${words[@]}")
    COMP_CWORD=$((${#words[@]} - 1))
    COMPREPLY=()
    _pictavo_cli
    printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ' | sed 's/ $//'
}

expect()
{
    local line=$1 expected=$2 breaks=${3:-}
    local actual
    actual=$(offered "$line" "$breaks")
    if [[ $actual != "$expected" ]]; then
        echo "FAIL: '$line'${breaks:+ (split at =)}"
        echo "  expected: '$expected'"
        echo "  offered:  '$actual'"
        failures=$((failures + 1))
    fi
}

program=$work/program/bin/pictavo-cli

cases=(
    "pictavo-cli ex|export extract-gpn extract-vkp"
    "pictavo-cli --v|--version"
    "pictavo-cli a|apply-patch associate"
    "pictavo-cli export demo.bin --format g|gpf gpf2"
    "pictavo-cli export demo.bin --format |bmp gpf gpf2 png"
    "pictavo-cli scan demo.bin --kind |gif png xml"
    "pictavo-cli make-demo out.bin --platform n|newsgold"
    "pictavo-cli patch demo.bin --type 8|81 85 88 8A"
    "pictavo-cli info --|--compress-gpf --force --help --hex-filename --json --language --no-zero-filename --progress"
    "pictavo-cli apply-patch demo.bin new.vkp --r|--revert"
    "pictavo-cli associate --|--check --compress-gpf --force --help --hex-filename --language --no-zero-filename --progress"
    "pictavo-cli list |demo.bin logo.png new.vkp pictures"
    "pictavo-cli convert logo.png n|new.vkp"
    "pictavo-cli export demo.bin -o |pictures"
    "pictavo-cli patch demo.bin -o n|new.vkp"
    "pictavo-cli rebuild-pit demo.bin --from |pictures"
    "pictavo-cli show demo.bin --entry |"
    "pictavo-cli associate |"
    "pictavo-cli patch demo.bin --replace 3=l|3=logo.png"
    "$program info --language |English Klingon Russian"
    "$program info --language R|Russian"
)
for entry in "${cases[@]}"; do
    expect "${entry%%|*}" "${entry#*|}"
done

# Bash splits "3=logo" at "=" unless the user took "=" out of the word breaks.
expect "pictavo-cli patch demo.bin --replace 3=l" "logo.png" split
expect "pictavo-cli patch demo.bin --replace 3=" "demo.bin logo.png new.vkp pictures" split

# Whatever the program's own help lists must be offered.
commands=$("$cli" --help | sed -n '/^Commands:/,/^$/p' | awk 'NF && !/^Commands:/ {print $1}')
for command in $commands; do
    [[ " $(offered "pictavo-cli ${command:0:3}") " == *" $command "* ]] || {
        echo "FAIL: command $command is not offered"
        failures=$((failures + 1))
    }
    options=$("$cli" "$command" --help | head -n 1 | grep -oE -- '(^| |\[)--?[a-z-]+' | tr -d ' [')
    for option in $options --force --language --hex-filename --no-zero-filename --compress-gpf --progress; do
        [[ " $(offered "pictavo-cli $command x -") " == *" $option "* ]] || {
            echo "FAIL: option $option of $command is not offered"
            failures=$((failures + 1))
        }
    done
done
[[ -n $commands ]] || {
    echo "FAIL: no commands read from $cli --help"
    failures=$((failures + 1))
}

if ((failures > 0)); then
    echo "$failures completion case(s) failed"
    exit 1
fi
echo "completion cases passed"
