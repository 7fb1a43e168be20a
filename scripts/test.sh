#!/usr/bin/env bash
# Builds and runs every test: unit tests, scenario files and scene validation, and, for the
# default build, the browser tests (the web client built, played in Debian's chromium).
# PRESET picks the build (default, sanitize, clang); BROWSER_TESTS=0 leaves the browser out.
# The set-up and build output goes to build/test-PRESET.log, shown only when a step fails.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/steps.sh
preset="${PRESET:-default}"
LOG="build/test-$preset.log"
rm -f "$LOG"
step "installing what is missing" scripts/setup.sh
step "configuring ($preset)" cmake --preset "$preset"
step "building ($preset)" cmake --build --preset "$preset" -j "$(nproc)"
step "testing ($preset)" ctest --preset "$preset"
grep -E 'tests passed|tests failed' "$LOG" | tail -n 1 || true
# The browser plays the same game whatever the compiler: once, against the default build.
if [ "$preset" = default ] && [ "${BROWSER_TESTS:-1}" != 0 ]; then
  step "building the web client" bash -c "cd web && npm run --silent build -- --logLevel error"
  step "testing in the browser" bash -c "cd web && npm test"
  echo "browser tests passed"
fi
