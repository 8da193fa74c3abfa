#!/usr/bin/env bash
# The main job: make the February set and open one day in DOSBox.
#   scripts/run.sh        February 1
#   scripts/run.sh 14     February 14
set -euo pipefail
cd "$(dirname "$0")/.."
day=${1:-1}
if ! [[ $day =~ ^[0-9]+$ ]] || ((10#$day < 1 || 10#$day > 28)); then
  echo "usage: scripts/run.sh [DAY]   (DAY 1 to 28)" >&2
  exit 2
fi
scripts/setup.sh
build=${BUILD_DIR:-build}
cmake -S . -B "$build" >/dev/null
cmake --build "$build" --target february -j"$(nproc)"
exec dosbox "$build/february/$(printf 'FEB%02d.EXE' "$((10#$day))")"
