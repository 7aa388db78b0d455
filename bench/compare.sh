#!/usr/bin/env bash
# Compares the benchmarks of two commits on this machine:
#
#   bench/compare.sh A B [ROUNDS] [FILTER]
#
# builds household_bench for each commit (release build with debug info, in git worktrees
# under a temporary folder), then runs the two builds in turn, ROUNDS times (5 unless given),
# each run pinned to one core (CORE, the last one unless given) so that the builds share the
# same cache and clock. FILTER is a --benchmark_filter (all benches unless given). Prints for
# every bench and counter the median and the range over the rounds, A beside B.
# KEEP=1 keeps the temporary folder for another look.
set -euo pipefail

if [[ $# -lt 2 ]]; then
    echo "usage: bench/compare.sh A B [ROUNDS] [FILTER]" >&2
    exit 2
fi
repo=$(git -C "$(dirname "$0")" rev-parse --show-toplevel)
a=$(git -C "$repo" rev-parse --short "$1")
b=$(git -C "$repo" rev-parse --short "$2")
rounds=${3:-5}
filter=${4:-.}
core=${CORE:-$(($(nproc) - 1))}
jobs=${JOBS:-$(nproc)}
work=$(mktemp -d /tmp/household-compare.XXXXXX)

cleanup() {
    for commit in "$a" "$b"; do
        git -C "$repo" worktree remove --force "$work/$commit" 2>/dev/null || true
    done
    if [[ "${KEEP:-0}" != 1 ]]; then rm -rf "$work"; fi
}
trap cleanup EXIT

for commit in "$a" "$b"; do
    git -C "$repo" worktree add --detach --quiet "$work/$commit" "$commit"
    cmake -S "$work/$commit" -B "$work/$commit/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        >"$work/$commit.configure.log"
    cmake --build "$work/$commit/build" -j"$jobs" --target household_bench \
        >"$work/$commit.build.log"
done

for round in $(seq 1 "$rounds"); do
    for commit in "$a" "$b"; do
        echo "round $round of $rounds: $commit" >&2
        (cd "$work/$commit" && taskset -c "$core" build/household_bench \
            --benchmark_filter="$filter" --benchmark_format=json \
            >"$work/$commit.$round.json")
    done
done

python3 - "$work" "$a" "$b" "$rounds" <<'EOF'
import json, statistics, sys

work, a, b, rounds = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
skip = {"name", "run_name", "run_type", "repetitions", "repetition_index", "threads",
        "iterations", "time_unit", "family_index", "per_family_instance_index",
        "aggregate_name", "aggregate_unit", "error_occurred", "error_message", "label"}

def figures(commit):
    out = {}
    for r in range(1, rounds + 1):
        with open(f"{work}/{commit}.{r}.json") as f:
            for bench in json.load(f)["benchmarks"]:
                for key, value in bench.items():
                    if key in skip or not isinstance(value, (int, float)):
                        continue
                    name = key + ("_" + bench["time_unit"] if key.endswith("_time") else "")
                    out.setdefault((bench["name"], name), []).append(value)
    return out

def show(values):
    if not values:
        return "-"
    return f"{statistics.median(values):.4g} ({min(values):.4g}-{max(values):.4g})"

fa, fb = figures(a), figures(b)
print(f"| bench | figure | {a} | {b} | {b}/{a} |")
print("|---|---|---|---|---|")
for key in sorted(set(fa) | set(fb)):
    va, vb = fa.get(key, []), fb.get(key, [])
    ratio = statistics.median(vb) / statistics.median(va) if va and vb and statistics.median(va) else None
    print(f"| {key[0]} | {key[1]} | {show(va)} | {show(vb)} | " +
          (f"{ratio:.3f}" if ratio is not None else "-") + " |")
EOF
