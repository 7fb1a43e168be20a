#!/usr/bin/env bash
# Instructions per frame under callgrind for each benchmark scene: the figure to quote, since
# times on a shared machine drift from run to run. Plays FRAMES (default 300) steady frames of
# each scene after its set-up; the physics step's share is printed on its own line.
#   scripts/callgrind.sh [SCENE...]
set -euo pipefail
cd "$(dirname "$0")/.."
frames="${FRAMES:-300}"
command -v valgrind >/dev/null || { echo "callgrind.sh: valgrind is not installed" >&2; exit 1; }
cmake --preset default >/dev/null
cmake --build --preset default -j "${JOBS:-6}" --target tarmac_bench >/dev/null
scenes=("$@")
[ ${#scenes[@]} -gt 0 ] || scenes=(career stopzone parked parking race drift openworld ow-checkpoints
  ow-maintain ow-boxes ow-radius ow-speedcheck presentation menu garage parking-select
  openworld-select racing-select career+inactive career+volumes traffic-1 traffic-5 traffic-20
  traffic-50)
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
printf '%-18s %10s %10s %10s %8s %10s\n' scene "Ir/frame" "outside" "physics" "allocs" "allocating"
for scene in "${scenes[@]}"; do
  file="$out/$scene.out"
  log="$(valgrind --tool=callgrind --callgrind-out-file="$file" \
    build/default/tarmac_bench --frames "$scene" "$frames" 2>/dev/null)"
  allocs="$(sed -n 's/.*frames, \([0-9]*\) allocations.*/\1/p' <<<"$log")"
  allocating="$(sed -n 's/.* \([0-9]*\) frames allocating.*/\1/p' <<<"$log")"
  # The first dump holds the measured frames only (statistics were zeroed just before them).
  dump="$file.1"
  total="$(sed -n 's/^summary: *//p' "$dump" | awk '{print $1}')"
  physics="$(callgrind_annotate --inclusive=yes --threshold=100 "$dump" 2>/dev/null |
    grep -m1 'Game::StepPhysics' | awk '{gsub(",", "", $1); print $1}' || true)"
  physics="${physics:-0}"
  awk -v s="$scene" -v t="$total" -v p="$physics" -v f="$frames" -v a="$allocs" -v n="$allocating" \
    'BEGIN { printf "%-18s %10.0f %10.0f %10.0f %8.2f %6d/%-4d\n", s, t / f, (t - p) / f, p / f, a / f, n, f }'
done
