#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the full
# suite, the core tests under AddressSanitizer and UndefinedBehaviorSanitizer,
# the playback stress test under ThreadSanitizer, and every reader's libFuzzer
# target for 20 s.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)

bash scripts/install-deps.sh

# Core (no Qt) under ASan + UBSan.
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DRORERUV_BUILD_UI=OFF -DRORERUV_BUILD_BENCH=OFF \
  -DRORERUV_SANITIZE=ON
cmake --build build-asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j"$jobs"

# Playback start/stop stress under TSan (core only: Debian's Qt is not built for TSan).
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRORERUV_BUILD_UI=OFF -DRORERUV_BUILD_BENCH=OFF \
  -DRORERUV_TSAN=ON
cmake --build build-tsan --target playback_stress_tests -j"$jobs"
TSAN_OPTIONS=halt_on_error=1 build-tsan/tests/playback/playback_stress_tests

# Every reader under libFuzzer for a short while, from seeds built like the
# test fixtures (clang; a finding fails the run).
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRORERUV_BUILD_UI=OFF \
  -DRORERUV_BUILD_BENCH=OFF -DRORERUV_FUZZ=ON
cmake --build build-fuzz --target fuzz_targets -j"$jobs"
bash scripts/fuzz.sh build-fuzz 20

# Everything, with the user interface.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"
