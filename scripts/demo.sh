#!/usr/bin/env bash
# Installs what is missing, builds, writes the demo site (once) and starts the
# stand-in DB server and the client on it.
set -euo pipefail
cd "$(dirname "$0")/.."
top=$PWD
jobs=$(nproc 2>/dev/null || echo 2)

bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$jobs"

site=${RORERUV_DEMO_DIR:-$top/demo}
if [ ! -f "$site/dbserver.json" ]; then
  build/tools/zaderire-sim/zaderire-sim demo "$site"
fi

build/tools/zaderire-sim/zaderire-sim dbserver --config "$site/dbserver.json" --port 18888 &
dbserver=$!
trap 'kill $dbserver 2>/dev/null || true' EXIT

cd "$site/work"
RORERUV_DRIVE_C="$site/C" "$top/build/src/app/roreruv"
