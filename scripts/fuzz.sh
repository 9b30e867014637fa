#!/usr/bin/env bash
# Runs every libFuzzer target of a fuzz build (RORERUV_FUZZ=ON) for SECONDS
# each, starting from the seeds fuzz_seeds writes. Fails on the first finding
# (crash, sanitizer report, leak, time-out or memory limit) and keeps the input
# that caused it under BUILD_DIR/fuzz-findings/.
#   usage: scripts/fuzz.sh [BUILD_DIR [SECONDS]]   (defaults: build-fuzz 20)
set -euo pipefail
if [ "${1:-}" = "--help" ] || [ "${1:-}" = "-h" ]; then
  sed -n '2,6p' "$0" | sed 's/^# \{0,1\}//'
  exit 0
fi
build=${1:-build-fuzz}
seconds=${2:-20}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/tests/support/fuzz_seeds" "$work/seeds"
findings="$build/fuzz-findings"
mkdir -p "$findings"
mapfile -t targets < <(find "$build/tests" -type f -perm -u+x -name '*_fuzz' | sort)
if [ ${#targets[@]} -eq 0 ]; then
  echo "fuzz: no fuzz targets under $build/tests" >&2
  exit 1
fi
for exe in "${targets[@]}"; do
  name=$(basename "$exe")
  mkdir -p "$work/corpus/$name" "$work/seeds/$name"
  echo "fuzz: $name for ${seconds}s"
  if ! "$exe" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=8192 \
      -print_final_stats=1 -artifact_prefix="$findings/$name-" \
      "$work/corpus/$name" "$work/seeds/$name" > "$work/$name.log" 2>&1; then
    tail -n 60 "$work/$name.log" >&2
    echo "fuzz: $name found a fault; the input is in $findings/" >&2
    exit 1
  fi
  grep -E "^stat::(number_of_executed_units|average_exec_per_sec)" "$work/$name.log" | tr -s " " | paste -sd " " | sed "s/^/  /" || true
done
echo "fuzz: ${#targets[@]} targets, no findings"
