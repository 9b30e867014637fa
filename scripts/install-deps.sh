#!/usr/bin/env bash
# Installs what Roreruv needs to build, test, package and run on Debian 12.
# As root it runs apt-get, as a user with sudo it runs it through sudo, and
# as a user without sudo it prints the missing packages and the command that
# installs them, and exits 1.
set -euo pipefail

packages=(
  build-essential cmake pkg-config            # compiler, build, tests (CTest)
  qt6-base-dev                                # every window (Qt 6 Widgets)
  libxkbcommon-dev                            # found by Qt's CMake package (keyboard maps; else a configure notice)
  libjpeg62-turbo-dev                         # JPEG decoding and, in tools, encoding
  libgtest-dev libgmock-dev libbenchmark-dev  # tests and benchmarks
  nlohmann-json3-dev                          # JSON in tools
  libavformat-dev libavcodec-dev libavutil-dev  # export of a span to Matroska (FFmpeg's muxer)
  libssl-dev                                  # test-only: AES/SHA-1 checked against OpenSSL
  clang libclang-rt-14-dev                    # test-only: libFuzzer targets of the readers
  fonts-liberation2 fonts-crosextra-carlito fonts-noto-cjk  # Arial/Calibri metrics, Korean and Japanese texts
  xvfb xauth imagemagick xdotool              # headless runs and screenshots
  dpkg-dev file                               # the Debian package: dpkg-shlibdeps finds its library dependencies
  lintian desktop-file-utils appstream        # checks of the package, its desktop entry and its AppStream metadata
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    echo "Roreruv needs these Debian packages, which are not installed:" >&2
    echo "  ${missing[*]}" >&2
    echo "Install them as root (there is no sudo here), then run this again:" >&2
    echo "  su -c 'apt-get update && apt-get install -y --no-install-recommends ${missing[*]}'" >&2
    exit 1
  fi
  SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends "${missing[@]}"
