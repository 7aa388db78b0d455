#!/usr/bin/env bash
# Fuzzes the content loader for SECONDS (default 60) with libFuzzer: builds the fuzz target with
# clang in build-fuzz/ (address and undefined-behaviour sanitizers on), makes the seed corpus
# from the shipped scenes and templates, and fails on the first crash, leak, sanitizer report,
# hang (an input running over 25 s) or input needing over 2 GB. What it finds is written to
# build-fuzz/findings/ (crash-*, leak-*, timeout-*, oom-*); keep one in fuzz/regressions/ once
# it is mended, so every build's tests try it again. The inputs it finds that reach new code
# stay in build-fuzz/corpus/ for the next run.
#
#   scripts/fuzz.sh [SECONDS] [-- LIBFUZZER_OPTION...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=60
if [ $# -gt 0 ] && [ "$1" != "--" ]; then
    seconds=$1
    shift
fi
[ "${1:-}" = "--" ] && shift
CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DHOUSEHOLD_FUZZ=ON >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target household_fuzz_content
# Seeds: every shipped scene as it is, every template as the one object of a scene (its own
# paths, which start at the template's root, made to start at that object), and the kept
# regressions.
seeds=build-fuzz/seeds
rm -rf "$seeds"
mkdir -p "$seeds" build-fuzz/corpus build-fuzz/findings
cp content/scenes/*.json "$seeds"/
for t in content/templates/*.json; do
    name=$(basename "$t" .json)
    root=$(grep -o -m1 '"name": *"[^"]*"' "$t" | sed -E 's/.*"([^"]*)"$/\1/')
    { printf '{"scene": "Template_%s", "objects": [' "$name"
      sed -E "s#\"/([^\"])#\"/$root/\\1#g; s#\"/\"#\"/$root\"#g" "$t"
      printf ']}\n'; } >"$seeds/template-$name.json"
done
cp fuzz/regressions/* "$seeds"/
# A dictionary of the words the loader reads: every key and every component type the shipped
# content spells, and JSON's own tokens.
dict=build-fuzz/content.dict
{
    grep -rhoE '"[A-Za-z_#/.][^"]{0,40}"\s*:' content/scenes content/templates |
        sed -E 's/\s*:$//' | sort -u
    grep -rhoE '"type"\s*:\s*"[A-Za-z_0-9]+"' content/scenes content/templates |
        sed -E 's/.*:\s*//' | sort -u
    printf '%s\n' '{' '}' '[' ']' ':' ',' null true false -1 1e308 0.0001 '[0, 0, 0]' \
        '[1, 1, 1, 1]'
} | awk '!seen[$0]++ { gsub(/"/, "\\\""); print "\"" $0 "\"" }' >"$dict"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:${ASAN_OPTIONS:-}
export UBSAN_OPTIONS=print_stacktrace=1:${UBSAN_OPTIONS:-}
build-fuzz/household_fuzz_content -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix=build-fuzz/findings/ -dict="$dict" \
    "$@" build-fuzz/corpus "$seeds"
