#!/bin/sh
# Records a scripted session in a real window and replays the recording headless: the replay
# must end where the session did (its own expects say where), and the recording must hold the
# inputs the session was given. Usage: record-replay.sh HOUSEHOLD CONTENT SCRIPT
set -u
household=$1 content=$2 script=$3
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
here=$(dirname "$0")
"$here/with-display.sh" "$household" play --fresh --content "$content" --size 1280x720 \
    --script "$script" --record "$work/session.scenario"
code=$?
[ $code -eq 0 ] || exit $code
for line in "load Splash" "click /Canvas/MainMenuPanel/FreeGiftBtn" \
    "ads finish rewarded completed" "axis Horizontal 1" "expect scene.name == FPSGameplayChange" \
    "expect pref int Coins == 450"; do
    if ! grep -qxF "$line" "$work/session.scenario"; then
        echo "the recording lacks the line: $line"
        cat "$work/session.scenario"
        exit 1
    fi
done
grep -q '^expect .*\.position ~= \[' "$work/session.scenario" || {
    echo "the recording does not check the player's position"
    exit 1
}
"$household" run --content "$content" --size 1280x720 "$work/session.scenario"
