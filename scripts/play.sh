#!/usr/bin/env bash
# Builds everything and serves the game to a web browser: open the address it prints.
# `scripts/play.sh --headless` plays the built-in first session in the terminal instead, against
# the default store. Other arguments go to `tarmac serve` (e.g. --port 9000, --record DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target tarmac
if [ "${1:-}" = --headless ]; then
  shift
  exec build/default/tarmac play-through "$@"
fi
(cd web && npm run --silent build -- --logLevel error)
exec build/default/tarmac serve "$@"
