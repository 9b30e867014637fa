#!/usr/bin/env bash
# Installs what Roreruv needs to build, test and run on Debian 12.
set -euo pipefail

packages=(
  build-essential cmake pkg-config            # compiler, build, tests (CTest)
  qt6-base-dev                                # every window (Qt 6 Widgets)
  libjpeg62-turbo-dev                         # JPEG decoding and, in tools, encoding
  libgtest-dev libgmock-dev libbenchmark-dev  # tests and benchmarks
  nlohmann-json3-dev                          # JSON in tools
  libavformat-dev libavcodec-dev libavutil-dev  # export of a span to Matroska (FFmpeg's muxer)
  libssl-dev                                  # test-only: AES/SHA-1 checked against OpenSSL
  clang libclang-rt-14-dev                    # test-only: libFuzzer targets of the readers
  fonts-liberation2 fonts-crosextra-carlito fonts-noto-cjk  # Arial/Calibri metrics, Korean and Japanese texts
  xvfb xauth imagemagick xdotool              # headless runs and screenshots
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends "${missing[@]}"
