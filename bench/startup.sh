#!/usr/bin/env bash
# What a process of the game costs to start, beside a C++ hello-world built with the same
# compiler: each command run RUNS times (200 unless given) under `perf stat`, pinned to one core
# (CORE, the last one unless given), its mean wall time printed. Then two story levels played
# whole, each as one process from start to exit: their simulated seconds (the script's waits and
# a frame for each load, as bench/StoryLevelBench.cpp counts them) per wall second.
#
#   bench/startup.sh [BUILD_DIR] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-200}
core=${CORE:-$(($(nproc) - 1))}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printf '#include <cstdio>\nint main() { std::puts("hello"); }\n' >"$work/hello.cpp"
"${CXX:-c++}" -O2 -o "$work/hello" "$work/hello.cpp"
: >"$work/empty.scenario"

measure() {
    local name=$1
    shift
    local elapsed
    elapsed=$(taskset -c "$core" perf stat -r "$runs" "$@" 2>&1 >/dev/null |
        awk '/seconds time elapsed/ {print $1 * 1000, "ms", $2, $3 * 1000}')
    printf '%-34s %s\n' "$name" "$elapsed"
}

measure "hello-world" "$work/hello"
measure "household --help" "$build/household" --help
measure "household run (an empty script)" "$build/household" run "$work/empty.scenario"

simulated() {
    awk '$1 == "load" {s += 1 / 60} $1 == "seconds" {s += $2} $1 == "frames" {s += $2 / 60}
         END {print s}' "$1"
}
for level in story_play_first_level story_play_drive_home; do
    script=tests/scenarios/$level.scenario
    seconds=$(simulated "$script")
    ms=$(taskset -c "$core" perf stat -r "$runs" "$build/household" run "$script" 2>&1 >/dev/null |
        awk '/seconds time elapsed/ {print $1 * 1000}')
    printf '%-34s %s ms, %s simulated s: %s x real time\n' "$level" "$ms" "$seconds" \
        "$(awk -v s="$seconds" -v ms="$ms" 'BEGIN {printf "%.0f", s / (ms / 1000)}')"
done
