#!/usr/bin/env bash
# Installs what the build and the suite need on a Debian 12 machine; quick when all is there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libfftw3-dev libsndfile1-dev libcairo2-dev libfreetype-dev libx11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb sox ardour
  fonts-dejavu-core # a TrueType face for the drawing tests
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
