#!/usr/bin/env bash
# Without a display the game says so on stderr within seconds and exits 2, instead of playing
# on an invisible screen; the line is in the session's log file as well.
#   no-display.sh HOUSEHOLD
set -euo pipefail
state=$(mktemp -d)
trap 'rm -rf "$state"' EXIT
start=$(date +%s%N)
set +e
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_STATE_HOME="$state" \
    timeout 20 "$1" play --fresh > /dev/null 2> "$state/stderr.txt"
code=$?
set -e
took=$(( ($(date +%s%N) - start) / 1000000 ))
[ "$code" = 2 ] || { echo "exit $code, not 2; stderr: $(cat "$state/stderr.txt")"; exit 1; }
grep -q "no display" "$state/stderr.txt" || { echo "stderr: $(cat "$state/stderr.txt")"; exit 1; }
grep -q "no display" "$state/household/household.log" || { echo "the log file lacks it"; exit 1; }
echo "no-display.sh: refused in $took ms with: $(grep 'no display' "$state/stderr.txt")"
