#!/usr/bin/env bash
# Makes the game's own small sounds with sox: mono, 44.1 kHz, 16-bit WAV files under
# content/audio/, one for every clip the shipped scenes name. Sounds already there are kept
# (the noisy ones come out different each time); --all makes every one anew. The files are
# committed, so playing never needs sox.
set -euo pipefail
cd "$(dirname "$0")/.."
out=content/audio
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
format=(-r 44100 -c 1 -b 16 -e signed-integer)
all=false
[ "${1:-}" = "--all" ] && all=true
# Whether NAME is to be made.
wanted() { $all || [ ! -e "$out/$1.wav" ]; }

# Notes one after another: NAME then pairs of frequency and seconds.
melody() {
    local name=$1 kind=$2
    shift 2
    local parts=() i=0
    while [ $# -gt 0 ]; do
        sox -n "${format[@]}" "$work/$name-$i.wav" synth "$2" "$kind" "$1" fade 0.01 "$2" 0.05
        parts+=("$work/$name-$i.wav")
        i=$((i + 1))
        shift 2
    done
    sox "${parts[@]}" "$work/$name-joined.wav"
}

if wanted click; then
    sox -n "${format[@]}" "$out/click.wav" synth 0.06 sine 1400 fade 0 0.06 0.05 vol 0.6
fi
if wanted keypad_beep; then
    sox -n "${format[@]}" "$out/keypad_beep.wav" synth 0.18 square 990 fade 0 0.18 0.06 vol 0.35
fi
if wanted level_complete; then
    melody complete pluck 523 0.18 659 0.18 784 0.18 1047 0.7
    sox "$work/complete-joined.wav" "${format[@]}" "$out/level_complete.wav" vol 0.5 reverb 30
fi
if wanted level_failed; then
    melody failed triangle 392 0.35 330 0.35 262 0.9
    sox "$work/failed-joined.wav" "${format[@]}" "$out/level_failed.wav" tremolo 5 40 vol 0.8
fi
if wanted baby_cry; then
    # A baby's wail: a rising and falling tone, twice, wavering.
    sox -n "${format[@]}" "$work/wail.wav" synth 1.1 sine 480:820 tremolo 7 50 fade 0.1 1.1 0.3
    sox "$work/wail.wav" "$work/wail.wav" "${format[@]}" "$out/baby_cry.wav" vol 0.7
fi
if wanted lullaby; then
    melody lullaby sine 523 0.5 659 0.5 784 1.0 659 0.5 523 0.5 587 1.0 494 0.5 523 1.5
    sox "$work/lullaby-joined.wav" "${format[@]}" "$out/lullaby.wav" vol 0.4 reverb 40
fi
if wanted household_theme; then
    # The theme loops: a bass line under a plucked tune, eight seconds.
    melody theme-tune pluck 392 0.5 440 0.5 494 0.5 587 0.5 523 1.0 494 0.5 440 0.5 \
        392 0.5 330 0.5 392 0.5 440 0.5 392 2.0
    melody theme-bass triangle 98 2 131 2 110 2 98 2
    sox -m -v 0.8 "$work/theme-tune-joined.wav" -v 0.5 "$work/theme-bass-joined.wav" \
        "${format[@]}" "$out/household_theme.wav" vol 0.7
fi
if wanted story_theme; then
    # The story mode's loop: a light, homely waltz over a soft bass, twelve seconds.
    melody story-tune sine 659 0.5 587 0.5 523 1.0 587 0.5 659 0.5 784 1.0 \
        698 0.5 659 0.5 587 1.0 523 0.5 587 0.5 523 2.0 392 1.0 440 0.5 494 0.5
    melody story-bass triangle 131 3 175 3 196 3 131 3
    sox -m -v 0.7 "$work/story-tune-joined.wav" -v 0.5 "$work/story-bass-joined.wav" \
        "${format[@]}" "$out/story_theme.wav" vol 0.6 reverb 30
fi
if wanted house_ambience; then
    # A quiet house: a low hum under soft room noise, looping.
    sox -n "${format[@]}" "$work/hum.wav" synth 4 sine 60 vol 0.08
    sox -n "${format[@]}" "$work/room.wav" synth 4 brownnoise lowpass 500 vol 0.12
    sox -m "$work/hum.wav" "$work/room.wav" "${format[@]}" "$out/house_ambience.wav"
fi
if wanted farm_animals; then
    # A cow's low moo, then a sheep's wavering bleat, looping.
    sox -n "${format[@]}" "$work/moo.wav" synth 1.4 sawtooth 150:105 lowpass 700 \
        fade 0.2 1.4 0.4 vol 0.5
    sox -n "${format[@]}" "$work/bleat.wav" synth 0.8 sawtooth 420 tremolo 11 70 lowpass 1800 \
        fade 0.05 0.8 0.2 vol 0.35
    sox -n "${format[@]}" "$work/pause.wav" trim 0 0.6
    sox "$work/moo.wav" "$work/pause.wav" "$work/bleat.wav" "$work/pause.wav" "${format[@]}" \
        "$out/farm_animals.wav"
fi
if wanted zombie_theme; then
    # The zombie mode's loop: a low minor drone with a slow, uneasy pulse, eight seconds.
    melody zombie-bass sawtooth 55 2 52 2 49 2 52 2
    sox -n "${format[@]}" "$work/zombie-wind.wav" synth 8 pinknoise lowpass 400 vol 0.15
    sox -m -v 0.6 "$work/zombie-bass-joined.wav" -v 0.8 "$work/zombie-wind.wav" \
        "${format[@]}" "$out/zombie_theme.wav" lowpass 900 tremolo 0.5 40 vol 0.7
fi
if wanted gunshot; then
    # A short crack: a burst of noise that dies away fast, with a low thump under it.
    sox -n "${format[@]}" "$work/crack.wav" synth 0.25 whitenoise fade 0 0.25 0.22 vol 0.9
    sox -n "${format[@]}" "$work/thump.wav" synth 0.25 sine 110:45 fade 0 0.25 0.2 vol 0.8
    sox -m "$work/crack.wav" "$work/thump.wav" "${format[@]}" "$out/gunshot.wav" lowpass 3500
fi
if wanted headshot; then
    # A bright two-note ding over the shot, so a headshot is heard as well as seen.
    melody headshot sine 1320 0.07 1760 0.16
    sox "$work/headshot-joined.wav" "${format[@]}" "$out/headshot.wav" vol 0.6
fi
if wanted player_hurt; then
    # A dull blow and a short grunt.
    sox -n "${format[@]}" "$work/blow.wav" synth 0.18 brownnoise lowpass 600 fade 0 0.18 0.15 vol 0.9
    sox -n "${format[@]}" "$work/grunt.wav" synth 0.22 sawtooth 180:120 lowpass 900 \
        fade 0.02 0.22 0.12 vol 0.5
    sox -m "$work/blow.wav" "$work/grunt.wav" "${format[@]}" "$out/player_hurt.wav"
fi
if wanted water_running; then
    # Running water: a bright hiss over a softer rush, with a gentle waver, looping.
    sox -n "${format[@]}" "$work/hiss.wav" synth 3 pinknoise highpass 1500 lowpass 7000 vol 0.25
    sox -n "${format[@]}" "$work/rush.wav" synth 3 brownnoise lowpass 900 vol 0.3
    sox -m "$work/hiss.wav" "$work/rush.wav" "${format[@]}" "$out/water_running.wav" \
        tremolo 6 15
fi
ls -l "$out"
