#!/usr/bin/env bash
# Installs what is missing, builds the Release tree in build/, installs the VST3 bundle to
# ~/.vst3, draws the editor into build/editor.png and build/editor@2x.png and renders a short
# demo through the installed bundle.
set -euo pipefail
cd "$(dirname "$0")"

scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build

# Install the bundle where hosts look for it.
mkdir -p "$HOME/.vst3"
rm -rf "$HOME/.vst3/Veltoran.vst3"
cp -r build/Veltoran.vst3 "$HOME/.vst3/"
echo "Installed $HOME/.vst3/Veltoran.vst3"

# The editor as a fresh instance opens it, at scale 1 and 2.
build/tools/snapshot/veltoran-snapshot build/editor.png
build/tools/snapshot/veltoran-snapshot build/editor@2x.png --scale 2
echo "Editor pictures in build/editor.png and build/editor@2x.png"

# A short plucked phrase, rendered dry and through two presets of the installed bundle.
demo=build/demo
mkdir -p "$demo"
sox -q -n -r 48000 -c 2 -b 24 "$demo/dry.wav" synth 3 pluck A2 pluck E3 fade 0 3 1
for preset in StereoWidener Haas10L; do
  build/host/veltoran-render --preset "$preset" "$demo/dry.wav" "$demo/$preset.wav"
done
echo "Demo renders in $demo/"
