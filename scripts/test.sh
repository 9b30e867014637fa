#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the core
# tests under AddressSanitizer and UndefinedBehaviorSanitizer, the playback
# stress test under ThreadSanitizer, every reader's libFuzzer target for 20 s,
# the full suite, and then the Debian package is made and checked. Each CMake
# configuration but the fuzzing one is a preset of CMakePresets.json.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)

bash scripts/install-deps.sh

# Core (no Qt) under ASan + UBSan.
cmake --preset asan
cmake --build --preset asan -j"$jobs"
ctest --preset asan -j"$jobs"

# Playback start/stop stress under TSan (core only: Debian's Qt is not built for TSan).
cmake --preset tsan
cmake --build --preset tsan -j"$jobs"
ctest --preset tsan

# Every reader under libFuzzer for a short while, from seeds built like the
# test fixtures (clang; a finding fails the run).
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRORERUV_BUILD_UI=OFF \
  -DRORERUV_BUILD_BENCH=OFF -DRORERUV_FUZZ=ON
cmake --build build-fuzz --target fuzz_targets -j"$jobs"
bash scripts/fuzz.sh build-fuzz 20

# Everything, with the user interface.
cmake --preset default
cmake --build --preset default -j"$jobs"
ctest --preset default -j"$jobs"

# The Debian package, installed into a scratch root and checked.
cmake --build --preset default --target deb
bash scripts/check-package.sh build
