#!/usr/bin/env bash
# Packs the Windows programs of build-windows/ with the read-me into
# dist/kt5530-win64.zip (the programs are static: the three .exe files are
# all a user needs). Called by scripts/build-windows.sh; installs zip when
# it is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v zip >/dev/null; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq zip
fi
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir "$stage/kt5530-win64"
for exe in kt5530.exe kt5530ctl.exe kt5530-sim.exe; do
  cp "build-windows/$exe" "$stage/kt5530-win64/"
done
cp res/README-windows.txt "$stage/kt5530-win64/README.txt"
mkdir -p dist
rm -f dist/kt5530-win64.zip
(cd "$stage" && zip -q -r -X "$OLDPWD/dist/kt5530-win64.zip" kt5530-win64)
echo "packed dist/kt5530-win64.zip"
