#!/usr/bin/env bash
# Sets up a fresh machine, builds the game and plays it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)" --target household household-play
exec build/household play "$@"
