#!/usr/bin/env bash
# Checks the Debian package of a build directory (default: build): unpacks it
# into a scratch root inside that directory, runs the installed programs from
# there, validates the desktop entry and the AppStream metadata, and runs
# lintian, which must find neither errors nor warnings.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

debs=("$build"/roreruv_*.deb)
if [ ! -f "${debs[0]}" ] || [ ${#debs[@]} -ne 1 ]; then
  echo "check-package: expected one roreruv_*.deb in $build (cmake --build $build --target deb)" >&2
  exit 1
fi
deb=${debs[0]}
root=$build/package-root
rm -rf "$root"
mkdir -p "$root"
dpkg-deb -x "$deb" "$root"
echo "== $deb"
dpkg-deb -f "$deb" Package Version Depends

echo "== installed programs"
"$root/usr/bin/rurtool" --version
"$root/usr/bin/zaderire-sim" --version
QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$PWD/$build/test-runtime" "$root/usr/bin/roreruv" --help | head -n 1
for f in usr/share/roreruv/Language.cfg usr/share/roreruv/Logo/logo.bmp \
         usr/share/icons/hicolor/256x256/apps/roreruv.png usr/share/man/man1/roreruv.1.gz \
         usr/share/doc/roreruv/copyright; do
  [ -f "$root/$f" ] || { echo "check-package: $f is missing" >&2; exit 1; }
done

echo "== desktop-file-validate"
desktop-file-validate "$root"/usr/share/applications/*.desktop
echo "== appstreamcli validate"
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml
echo "== lintian"
lintian --fail-on error,warning "$deb"
echo "package checked: $deb"
