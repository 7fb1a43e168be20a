#!/usr/bin/env bash
# Builds and runs every test: unit tests, scenario files and scene validation.
# PRESET picks the build (default, sanitize, clang).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
preset="${PRESET:-default}"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
ctest --preset "$preset"
