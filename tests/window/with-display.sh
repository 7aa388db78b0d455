#!/bin/sh
# Runs a command under a private Xvfb display, with its own empty config and data folders so
# nothing lands in the user's home. Exits 77 (CTest's "skipped") when no display server can
# start here, or the command was not built; the command's own exit code otherwise.
set -u
work=$(mktemp -d) || exit 1
server=
trap '[ -n "$server" ] && kill "$server" 2>/dev/null; rm -rf "$work"' EXIT
if [ ! -x "$1" ] && ! command -v "$1" >/dev/null 2>&1; then
    echo "SKIPPED: $1 is not built here"
    exit 77
fi
if ! command -v Xvfb >/dev/null 2>&1; then
    echo "SKIPPED: no Xvfb here (scripts/setup.sh installs it); the window tests need a display"
    exit 77
fi
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
server=$!
tries=0
while [ ! -s "$work/display" ] && [ $tries -lt 100 ] && kill -0 "$server" 2>/dev/null; do
    sleep 0.1
    tries=$((tries + 1))
done
if [ ! -s "$work/display" ]; then
    echo "SKIPPED: Xvfb could not start: $(tail -n 3 "$work/xvfb.log")"
    exit 77
fi
export DISPLAY=":$(cat "$work/display")"
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_STATE_HOME="$work/state"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
"$@"
