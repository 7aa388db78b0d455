#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the benchmarks need.
set -euo pipefail
packages=(
    build-essential cmake pkg-config git
    libgtest-dev libgmock-dev libbenchmark-dev libsimdjson-dev
    nlohmann-json3-dev libsqlite3-dev libglm-dev libbullet-dev libbox2d-dev libfmt-dev
    libspdlog-dev libcli11-dev clang-format-14 librecast-dev clang-14 libclang-rt-14-dev
    libsdl2-dev libepoxy-dev libimgui-dev libstb-dev fonts-dejavu-core xdg-utils
    xvfb xauth sox desktop-file-utils appstream
)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi
"${sudo_cmd[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
