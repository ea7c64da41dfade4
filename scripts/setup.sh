#!/usr/bin/env bash
# Installs the Debian packages the build needs. Idempotent: when everything is present it changes nothing.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config clang-format python3
    libgtest-dev libgmock-dev libbenchmark-dev
    nlohmann-json3-dev libsqlite3-dev libssl-dev libcpp-httplib-dev libcurl4-openssl-dev
    libsdl2-dev libvorbis-dev
    libsdl2-image-dev libsdl2-ttf-dev fonts-dejavu-core libicu-dev
    clang libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg -s "$p" >/dev/null 2>&1; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "setup: installing ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi
"${sudo_cmd[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
