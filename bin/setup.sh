#!/usr/bin/env bash
# Installs every Debian package the build, the game and the tests need.
# Safe to run again: when everything is present it only checks and returns.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config python3 python3-pil
  clang libclang-rt-14-dev
  libsdl2-dev libxmp-dev libstb-dev libboost-context-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  vorbis-tools xvfb xauth libgl1-mesa-dri
  unifont fonts-misaki xfonts-wqy xfonts-base python3-arabic-reshaper libfribidi-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=()
  if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
