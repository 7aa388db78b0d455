#!/usr/bin/env bash
# How the window's cost grows with the number of meshes: for each count, a scene of that many
# cubes, spheres, capsules and cylinders in a grid in view of the camera, played for two
# seconds with --stats (vsync off) at 1280x720. Needs a display (or runs under Xvfb through
# tests/window/with-display.sh). Usage: bench/window_meshes.sh [COUNT...]
set -euo pipefail
cd "$(dirname "$0")/.."
household=${HOUSEHOLD:-build/household}
counts=("$@")
[ ${#counts[@]} -gt 0 ] || counts=(100 1000 10000)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for n in "${counts[@]}"; do
    mkdir -p "$work/$n/scenes"
    echo '{"scenes": ["Meshes"]}' >"$work/$n/build.json"
    python3 - "$n" >"$work/$n/scenes/Meshes.json" <<'PY'
import json, math, sys
n = int(sys.argv[1])
side = math.ceil(math.sqrt(n))
kinds = ["cube", "sphere", "capsule", "cylinder"]
objects = [{"name": "Camera", "tag": "MainCamera", "position": [0, side * 0.9, -side * 0.9],
            "rotation": [40, 0, 0], "components": [{"type": "Camera", "fieldOfView": 60}]}]
for i in range(n):
    x, z = i % side - side / 2, i // side - side / 2
    objects.append({"name": "M%d" % i, "position": [x * 1.5, 0, z * 1.5], "scale": [0.8, 0.8, 0.8],
                    "components": [{"type": "MeshRenderer", "mesh": kinds[i % 4],
                                    "color": [(i % 7) / 7, (i % 5) / 5, (i % 3) / 3, 1]}]})
print(json.dumps({"scene": "Meshes", "objects": objects}))
PY
    printf 'load Meshes\nseconds 2\n' >"$work/$n/play.scenario"
    printf '%6d meshes: ' "$n"
    "$household" play --content "$work/$n" --script "$work/$n/play.scenario" --stats 2>/dev/null |
        tail -n 1
done
