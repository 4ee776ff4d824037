#!/usr/bin/env bash
# Installs what the build and the suite need on a Debian 12 machine; quick when all is there.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

packages=(
  build-essential cmake ninja-build pkg-config libtsan2
  libfftw3-dev libsndfile1-dev libcairo2-dev libfreetype-dev libpng-dev libx11-dev
  libxcb1-dev libxcb-xtest0-dev libxcb-res0-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb sox ardour
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# npm fetches the font below; a machine may already have it from another source than Debian.
command -v npm >/dev/null || missing+=(npm)

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The editor's font, Poppins Medium (SIL Open Font License 1.1), with its licence text: taken
# from a pinned npm package and checked against pinned hashes. Kept out of git; the build
# ships both files in the bundle.
font_package=@expo-google-fonts/poppins@0.4.1
font_member=package/500Medium/Poppins_500Medium.ttf
font_sha256=8d909883de81344e0fbcfef30e931872e92d9aeecdf85b6dcf6e0b28c078e98e
licence_member=package/LICENSE_FONT
licence_sha256=6be04893d770899a015649c7aa3b582f871b272f8747a92b78b17c3e5c8b2573
font_dir=$root/resources/fonts
font=$font_dir/Poppins-Medium.ttf
licence=$font_dir/Poppins-OFL.txt

has_hash() { [ -f "$1" ] && [ "$(sha256sum "$1" | cut -d' ' -f1)" = "$2" ]; }

if ! has_hash "$font" "$font_sha256" || ! has_hash "$licence" "$licence_sha256"; then
  echo "setup: fetching the font from $font_package"
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  (cd "$work" && npm pack --silent "$font_package" >/dev/null)
  tar -xzf "$work"/*.tgz -C "$work" "$font_member" "$licence_member"
  for check in "$font_member $font_sha256" "$licence_member $licence_sha256"; do
    set -- $check
    if ! has_hash "$work/$1" "$2"; then
      echo "setup: $1 from $font_package does not match its pinned sha256" >&2
      exit 1
    fi
  done
  mkdir -p "$font_dir"
  install -m 644 "$work/$font_member" "$font"
  install -m 644 "$work/$licence_member" "$licence"
fi
