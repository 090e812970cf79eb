#!/usr/bin/env bash
# Runs every benchmark of the default build (scripts/setup.sh test or run builds them).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build --preset default >/dev/null
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
for b in build/bench/*_bench; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" --benchmark_color=false
done
