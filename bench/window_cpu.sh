#!/usr/bin/env bash
# CPU of a host with Veltoran's editor open, idle and with one parameter automated, on an Xvfb
# of its own: bench/window_cpu.sh [BUNDLE] (default: the Release tree's Veltoran.vst3).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/xvfb.sh
start_xvfb
build/bench/veltoran_window_bench "$@"
