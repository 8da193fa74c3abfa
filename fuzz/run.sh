#!/usr/bin/env bash
# Fuzzes dayview-build for SECONDS (default 600) on every core: configures a
# build with DAYVIEW_FUZZ=ON (clang for the target, g++ for the viewer),
# builds the target and runs it from the seed corpus. New inputs go to
# BUILD_DIR/fuzz/found; a failing input is written there as crash-* and
# replays with: BUILD_DIR/fuzz/clang/dayview_build_fuzz FILE
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
build=${BUILD_DIR:-build-fuzz}
cmake -S . -B "$build" -DDAYVIEW_FUZZ=ON > /dev/null
cmake --build "$build" -j"$(nproc)" --target dayview_build_fuzz
found="$build/fuzz/found"
mkdir -p "$found"
# Fork mode: every core fuzzes, and each child starts afresh, so the
# emulator's small leaks never add up.
"$build/fuzz/clang/dayview_build_fuzz" -fork="$(nproc)" -max_total_time="$seconds" \
    -max_len=4096 -dict=fuzz/dayview-build.dict -artifact_prefix="$found/" \
    "$found" fuzz/corpus
