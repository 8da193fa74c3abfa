#!/usr/bin/env bash
# The soak beyond the suite, from a configured build (BUILD_DIR, default
# build): builds dayview-soak and runs it with the arguments given.
#   scripts/soak.sh --runs 2000 [--first 48] [--steps 400]   many seeds, every core
#   scripts/soak.sh --seed 1234 [--steps 80]                 replay one seed a failure printed
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
cmake --build "$build" --target dayview-soak -j"$(nproc)" > /dev/null
exec "$build/tests/soak/dayview-soak" "$@"
