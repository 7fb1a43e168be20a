#!/usr/bin/env bash
# Builds and runs every test: unit tests, scenario files and scene validation, and, for the
# default build, the browser tests (the web client built, played in Debian's chromium).
# PRESET picks the build (default, sanitize, clang); BROWSER_TESTS=0 leaves the browser out.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
preset="${PRESET:-default}"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
ctest --preset "$preset"
# The browser plays the same game whatever the compiler: once, against the default build.
if [ "$preset" = default ] && [ "${BROWSER_TESTS:-1}" != 0 ]; then
  (cd web && npm run --silent build -- --logLevel error && npm test)
fi
