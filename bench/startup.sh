#!/usr/bin/env bash
# What a process of the game costs to start, beside a C++ hello-world built with the same
# compiler: each command run RUNS times (200 unless given) under `perf stat`, pinned to one core
# (CORE, the last one unless given), its mean wall time printed.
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
