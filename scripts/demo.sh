#!/usr/bin/env bash
# Installs what is missing, builds the client and the tools (not the tests),
# writes the demo site (once a day: its recordings are of the three days before
# today and today) and starts the stand-in DB server and the client on it.
set -euo pipefail
cd "$(dirname "$0")/.."
top=$PWD
jobs=$(nproc 2>/dev/null || echo 2)

bash scripts/install-deps.sh
cmake --preset default
cmake --build --preset default -j"$jobs" --target roreruv rurtool zaderire-sim

site=${RORERUV_DEMO_DIR:-$top/demo}
today=$(date +%Y%m%d)
# A site written on another day, or before the live camera existed, is written again.
if [ ! -f "$site/dbserver.json" ] || [ "$(cat "$site/written-on" 2>/dev/null)" != "$today" ] ||
   ! grep -q '"Live Yard"' "$site/dbserver.json"; then
  build/tools/zaderire-sim/zaderire-sim demo "$site"
  echo "$today" > "$site/written-on"
fi

build/tools/zaderire-sim/zaderire-sim dbserver --config "$site/dbserver.json" --port 18888 &
dbserver=$!
# The live camera records today while the demo runs.
build/tools/zaderire-sim/zaderire-sim live "$site/C/Zaderire/[Live Yard] Main" --fps 5 >/dev/null &
live=$!
trap 'kill $dbserver $live 2>/dev/null || true' EXIT

cd "$site/work"
"$top/build/src/app/roreruv" --drive C="$site/C"
