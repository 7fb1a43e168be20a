#!/usr/bin/env bash
# Installs the Debian packages the build needs, when any is missing, and the web client's npm
# packages from its lock file.
set -euo pipefail
cd "$(dirname "$0")/.."
packages=(cmake g++ clang libsqlite3-dev nlohmann-json3-dev libcli11-dev libgtest-dev libbenchmark-dev
          pkg-config libbullet-dev)
# The scene generators (scenes/tools) and the test that their files are fresh.
packages+=(python3)
# The browser server (Boost.Beast) and the browser tests (Debian's chromium; Node.js and npm
# build the client, unless the machine has its own).
packages+=(libboost-dev chromium)
# The players' saves in PostgreSQL (libpq), and Debian's server, which the tests start on their own.
packages+=(libpq-dev postgresql)
command -v npm >/dev/null || packages+=(nodejs npm)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq || true
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${missing[@]}"
fi

# The web client's packages, exactly as the lock file has them, when they changed.
if [ ! -f web/node_modules/.package-lock.json ] ||
  [ web/package-lock.json -nt web/node_modules/.package-lock.json ]; then
  (cd web && npm ci --no-audit --no-fund --loglevel=error)
fi

# A commit that leaves a generated scene stale is refused (scripts/hooks/pre-commit).
if git rev-parse --is-inside-work-tree >/dev/null 2>&1 &&
  [ "$(git config --get core.hooksPath || true)" != scripts/hooks ]; then
  git config core.hooksPath scripts/hooks
fi
