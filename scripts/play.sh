#!/usr/bin/env bash
# Builds the program and plays the built-in first session against the default store.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target tarmac
exec build/default/tarmac play-through "$@"
