#!/usr/bin/env bash
# The main job: make the February set and open one day in DOSBox.
#   scripts/run.sh        February 1
#   scripts/run.sh 14     February 14
# Without a display (neither DISPLAY nor WAYLAND_DISPLAY set) it makes the
# set, says how to open the day, and exits 3: DOSBox would not start.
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
day_build="$(realpath "$build")/february/$(printf 'FEB%02d.EXE' "$((10#$day))")"
if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
  cat >&2 <<TEXT
The February set is made, but DOSBox needs a display (neither DISPLAY nor
WAYLAND_DISPLAY is set), so it was not started. To open the day, on a
machine with a display run:
  dosbox $day_build
TEXT
  exit 3
fi
exec dosbox "$day_build"
