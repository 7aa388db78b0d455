#!/usr/bin/env bash
# `household` alone, without household-play beside it: the headless commands still run, and a
# window's command says what is missing and exits 2.
#   no-window.sh HOUSEHOLD CONTENT
set -euo pipefail
alone=$(mktemp -d)
trap 'rm -rf "$alone"' EXIT
cp "$1" "$alone/household"
printf 'load Splash\nexpect scene.name == Splash\n' > "$alone/splash.scenario"
"$alone/household" run --content "$2" "$alone/splash.scenario" > /dev/null ||
    { echo "the headless run failed without household-play"; exit 1; }
for command in "play --fresh" "autoplay --window --content $2 zombie/Level1" ""; do
    set +e
    # shellcheck disable=SC2086
    "$alone/household" $command > /dev/null 2> "$alone/stderr.txt"
    code=$?
    set -e
    [ "$code" = 2 ] || { echo "'household $command': exit $code, not 2"; exit 1; }
    grep -q "error: cannot start the window: $alone/household-play: No such file" \
        "$alone/stderr.txt" || { echo "'household $command': $(cat "$alone/stderr.txt")"; exit 1; }
done
echo "no-window.sh: the headless run played; play, autoplay --window and a bare household refused"
