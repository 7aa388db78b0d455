#!/usr/bin/env bash
# Installs the build into a scratch prefix and packages it, then checks what a player gets: the
# files a desktop expects, a game that finds its own content from any folder (and not a stray
# content/ folder there), and the .deb's and the tarball's listings.
#   install.sh BUILD_DIR APP_ID
set -euo pipefail
build=$1
id=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "install.sh: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$scratch/usr" > /dev/null
installed=(
    bin/household
    bin/household-play
    share/household/build.json
    share/household/scenes/Splash.json
    share/household/audio/click.wav
    "share/applications/$id.desktop"
    "share/metainfo/$id.metainfo.xml"
    share/man/man6/household.6
    "share/icons/hicolor/scalable/apps/$id.svg"
    "share/icons/hicolor/48x48/apps/$id.png"
    "share/icons/hicolor/256x256/apps/$id.png"
)
for f in "${installed[@]}"; do
    [ -e "$scratch/usr/$f" ] || fail "the install has no $f"
done

# Played from a folder that holds a content/ folder of its own: the installed content plays.
mkdir -p "$scratch/elsewhere/content"
echo '{"scenes": ["Stray"]}' > "$scratch/elsewhere/content/build.json"
printf 'load Splash\nexpect scene.name == Splash\n' > "$scratch/elsewhere/splash.scenario"
cd "$scratch/elsewhere"
"$scratch/usr/bin/household" check-content > "$scratch/check.txt" ||
    fail "the installed content does not pass check-content: $(tail -3 "$scratch/check.txt")"
"$scratch/usr/bin/household" run splash.scenario > "$scratch/run.txt" ||
    fail "the installed game does not play from $PWD: $(tail -3 "$scratch/run.txt")"
if HOUSEHOLD_DATA="$scratch/nowhere" "$scratch/usr/bin/household" run splash.scenario \
    2> "$scratch/err.txt" > /dev/null; then
    fail "HOUSEHOLD_DATA naming no content was not refused"
fi
grep -q "HOUSEHOLD_DATA" "$scratch/err.txt" || fail "the refusal does not name HOUSEHOLD_DATA"
HOUSEHOLD_DATA="$scratch/usr/share/household" "$scratch/usr/bin/household" run splash.scenario \
    > /dev/null || fail "HOUSEHOLD_DATA naming the content was not used"
# Play is handed to the installed household-play, which finds the same content; without a
# display it says so.
set +e
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_STATE_HOME="$scratch/state" \
    timeout 20 "$scratch/usr/bin/household" play --fresh > /dev/null 2> "$scratch/play.txt"
code=$?
set -e
[ "$code" = 2 ] && grep -q "no display" "$scratch/play.txt" ||
    fail "the installed play was not handed to household-play (exit $code): $(cat "$scratch/play.txt")"
cd - > /dev/null

# The packages, as `cmake --build BUILD --target package` makes them.
cpack --config "$build/CPackConfig.cmake" -B "$scratch/packages" > "$scratch/cpack.txt" ||
    fail "cpack failed: $(tail -5 "$scratch/cpack.txt")"
deb=$(ls "$scratch"/packages/*.deb)
tarball=$(ls "$scratch"/packages/*.tar.gz)
dpkg-deb -c "$deb" | awk '{print $6}' > "$scratch/deb.txt"
tar -tzf "$tarball" | sed 's|^[^/]*/||' > "$scratch/tar.txt"
for f in "${installed[@]}"; do
    grep -qx "./usr/$f" "$scratch/deb.txt" || fail "the .deb has no /usr/$f"
    grep -qx "$f" "$scratch/tar.txt" || fail "the tarball has no $f"
done
dpkg-deb -f "$deb" Depends | grep -q libsdl2 || fail "the .deb does not depend on SDL"
echo "install.sh: installed, played from another folder and packaged ($(basename "$deb"))"
