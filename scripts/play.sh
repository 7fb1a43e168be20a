#!/usr/bin/env bash
# Builds everything and serves the game to a web browser: open the address it prints.
# `scripts/play.sh --headless` plays the built-in first session in the terminal instead, against
# the default store. Other arguments go to `tarmac serve` (e.g. --port 9000, --record DIR).
# The set-up and build output goes to build/play.log, shown only when a step fails.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/steps.sh
LOG=build/play.log
rm -f "$LOG"
step "installing what is missing" scripts/setup.sh
step "configuring" cmake --preset default
step "building" cmake --build --preset default -j "$(nproc)" --target tarmac
if [ "${1:-}" = --headless ]; then
  shift
  exec build/default/tarmac play-through "$@"
fi
step "building the web client" bash -c "cd web && npm run --silent build -- --logLevel error"
exec build/default/tarmac serve "$@"
