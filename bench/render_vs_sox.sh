#!/usr/bin/env bash
# CPU time of veltoran-render with a split-band preset against sox's 2049-tap FIR low-pass on
# the same file: a two-minute stereo 48 kHz 24-bit WAV of pink noise, made anew by sox in
# repeatable mode. Run by hand from a built Release tree; not part of the test suite.
#
#   bench/render_vs_sox.sh [--build DIR] [--runs N] [--seconds S] [--preset NAME]
#
# Prints user + system CPU seconds of every run and the median of each tool.
set -euo pipefail

repo="$(cd "$(dirname "$0")/.." && pwd)"
build="$repo/build"
runs=7
seconds=120
preset=HighDetail

while [[ $# -gt 0 ]]; do
  case "$1" in
    --build) build="$(cd "$2" && pwd)"; shift 2 ;;
    --runs) runs="$2"; shift 2 ;;
    --seconds) seconds="$2"; shift 2 ;;
    --preset) preset="$2"; shift 2 ;;
    -h|--help) sed -n '2,8p' "$0"; exit 0 ;;
    *) echo "unknown option: $1" >&2; exit 2 ;;
  esac
done

render="$build/host/veltoran-render"
bundle="$build/Veltoran.vst3"
for needed in "$render" "$bundle" /usr/bin/time "$(command -v sox || true)"; do
  if [[ -z "$needed" || ! -e "$needed" ]]; then
    echo "missing: ${needed:-sox} (build the Release tree first: cmake --build $build)" >&2
    exit 1
  fi
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

sox -R -q -n -r 48000 -c 2 -b 24 "$work/in.wav" synth "$seconds" pinknoise vol 0.5

# CPU seconds (user + system) of one run of the command.
cpu_seconds() {
  /usr/bin/time -f "%U %S" -o "$work/time" "$@" >/dev/null 2>&1
  awk '{printf "%.2f\n", $1 + $2}' "$work/time"
}

median() {
  sort -g | awk '{v[NR] = $1} END {if (NR % 2) print v[(NR + 1) / 2]; else printf "%.2f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2}'
}

measure() {
  local name="$1"
  shift
  local times=()
  for ((run = 1; run <= runs; ++run)); do
    times+=("$(cpu_seconds "$@")")
  done
  local middle
  middle="$(printf '%s\n' "${times[@]}" | median)"
  printf '%-40s runs: %s  median: %s s\n' "$name" "${times[*]}" "$middle" >&2
  echo "$middle"
}

echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')" >&2
echo "input:   $seconds s stereo 48 kHz 24-bit pink noise; CPU seconds (user + system)" >&2
veltoran="$(measure "veltoran-render --preset $preset" "$render" --bundle "$bundle" --preset "$preset" \
  "$work/in.wav" "$work/veltoran.wav")"
sox_time="$(measure "sox sinc -n 2049 -4000" sox -q "$work/in.wav" "$work/sox.wav" sinc -n 2049 -4000)"

if awk -v a="$veltoran" -v b="$sox_time" 'BEGIN {exit !(a < b)}'; then
  echo "veltoran-render takes less CPU than sox ($veltoran s against $sox_time s)" >&2
else
  echo "veltoran-render takes MORE CPU than sox ($veltoran s against $sox_time s)" >&2
fi
